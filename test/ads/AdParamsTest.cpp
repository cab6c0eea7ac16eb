#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "ads/AdParams.h"
#include "foundation/AppHome.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/VirtualClock.h"
#include "support/FullDisk.h"
#include "support/HostilePropertyLists.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace {
const char* kRemote =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>GoogleTime</key><integer>120</integer><key>Serial</key><string>remote</string></dict></plist>";

class AdParamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset(std::make_shared<VirtualClock>(0));
    AppHome::setUp(home.path());
    Settings::shared().load(std::nullopt);
    Log::setSink([this](const std::string& line) {
      std::lock_guard lock(mutex);
      console.push_back(line);
    });
  }
  void TearDown() override {
    Log::setSink(nullptr);
  }
  // Waits for the refresh thread (virtual time waits for background work).
  void settle() { RunLoop::main().advance(0); }
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex);
    return console;
  }
  void serve(TestHttpServer& server, const std::string& body) {
    server.server().Get("/adparams/kvorra.plist", [body](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/xml");
    });
    use(server);
  }
  static void use(TestHttpServer& server) {
    server.start();
    Settings::shared().set("ads.paramsHost", server.hostAndPort());
  }
  std::string cache() const { return home.path() + "/Documents/AdParams.plist"; }

  TempDir home;
  std::mutex mutex;
  std::vector<std::string> console;
};
}  // namespace

TEST_F(AdParamsTest, UsesTheBundleCopyAndLogsAFailedRefresh) {
  auto params = AdParams::initp();
  settle();
  ASSERT_TRUE(params->objectForKey("GoogleTime"));
  EXPECT_EQ(lines(), std::vector<std::string>{"* * * Cannot get remote AdParams.plist * * *"});
  EXPECT_FALSE(std::filesystem::exists(cache()));
}

TEST_F(AdParamsTest, ARefreshReplacesTheDictionaryAndTheCacheForTheNextLaunch) {
  std::ofstream(cache()) << "<plist><dict><key>Serial</key><string>cached</string></dict></plist>";
  TestHttpServer server;
  serve(server, kRemote);
  RunLoop::main().setWaitsForBackgroundWork(false);
  auto params = AdParams::initp();  // returns before the server answers
  RunLoop::main().setWaitsForBackgroundWork(true);
  settle();
  EXPECT_EQ(*params->getSerial()->string(), "remote");
  EXPECT_EQ(params->objectForKey("GoogleTime")->intValue(), 120);
  EXPECT_FALSE(params->objectForKey("Google"));  // the server copy lacks it
  EXPECT_TRUE(lines().empty());

  server.stop();
  Settings::shared().set("ads.paramsHost", "");
  auto next = AdParams::initp();
  EXPECT_EQ(*next->getSerial()->string(), "remote");
  settle();
}

TEST_F(AdParamsTest, UnusableCopiesFallBackOrChangeNothing) {
  // A cache that is not a dictionary counts as absent; a server body that is not one changes nothing.
  std::ofstream(cache()) << "<plist><array><string>x</string></array></plist>";
  TestHttpServer server;
  serve(server, "not a property list");
  auto params = AdParams::initp();
  settle();
  EXPECT_TRUE(params->objectForKey("GoogleTime"));  // the bundle's copy
  EXPECT_EQ(lines(), std::vector<std::string>{"* * * Cannot get remote AdParams.plist * * *"});
  std::ifstream kept(cache());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "<plist><array><string>x</string></array></plist>");
}

TEST_F(AdParamsTest, AFailedCacheWriteKeepsTheLastGoodCache) {
  const std::string kept = "<plist><dict><key>Serial</key><string>cached</string></dict></plist>";
  std::ofstream(cache()) << kept;
  TestHttpServer server;
  serve(server, kRemote);
  {
    FullDisk full(64);
    auto params = AdParams::initp();
    settle();
    EXPECT_EQ(*params->getSerial()->string(), "remote");  // in use for this run
  }
  EXPECT_EQ(lines(), std::vector<std::string>{"* * * Error writting AdParams.plist * * *: " + cache()});
  std::ifstream file(cache());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), kept);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path() + "/Documents"), {}), 1);
}

TEST_F(AdParamsTest, HostileCopiesAreRefusedAndNeverCached) {
  // Each body once crashed the reader or was cached changed; a cache like it falls back to the bundle.
  const std::string kept = "<plist><dict><key>Serial</key><string>cached</string></dict></plist>";
  for (const auto& body : {hostile::nulKeyBinary(), hostile::deepXML(28000),
                           std::string("<plist><dict><key>Serial</key><integer>18446744073709551615</integer></dict></plist>")}) {
    std::ofstream(cache(), std::ios::binary) << body;
    TestHttpServer server;
    serve(server, body);
    {
      std::lock_guard lock(mutex);
      console.clear();
    }
    auto params = AdParams::initp();
    settle();
    EXPECT_TRUE(params->objectForKey("GoogleTime"));  // the bundle's copy
    EXPECT_EQ(lines(), std::vector<std::string>{"* * * Cannot get remote AdParams.plist * * *"});
    std::ofstream(cache()) << kept;
    auto next = AdParams::initp();
    settle();
    EXPECT_EQ(*next->getSerial()->string(), "cached");
    std::ifstream file(cache());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), kept);
  }
}

TEST_F(AdParamsTest, WithoutAnyCopyEveryLookupGivesNothing) {
  TempDir bundle;
  std::filesystem::copy_file(std::string(KVORRA_BUNDLE_DIR) + "/Info.plist", bundle.file("Info.plist"));
  NSBundle::mainBundle().setResourcePath(bundle.path());
  auto params = AdParams::initp();
  settle();
  EXPECT_FALSE(params->objectForKey("GoogleTime"));
  EXPECT_EQ(lines(), (std::vector<std::string>{"* * * Cannot open AdParams.plist * * *",
                                               "* * * Cannot get remote AdParams.plist * * *"}));
}

TEST(AdParamsName, IsTheLastComponentOfTheBundleIdentifier) {
  EXPECT_EQ(AdParams::getName(), "kvorra");
}

TEST_F(AdParamsTest, AnEndlessReplyIsCutAtOneMegabyte) {
  TestHttpServer server;
  server.answerEndlessly("/adparams/kvorra.plist");
  use(server);
  auto params = AdParams::initp();
  settle();
  EXPECT_EQ(lines(), std::vector<std::string>{"* * * Cannot get remote AdParams.plist * * *"});
  EXPECT_LT(server.streamed(), 64u << 20);  // what the connection's buffers took beside the megabyte
}

TEST_F(AdParamsTest, ASilentServerIsGivenUpAtThirtySecondsOfVirtualTime) {
  TestHttpServer server;
  server.neverAnswer("/adparams/kvorra.plist");
  use(server);
  auto params = AdParams::initp();
  RunLoop::main().advance(29.9);
  EXPECT_TRUE(lines().empty());
  RunLoop::main().advance(0.2);
  EXPECT_EQ(lines(), std::vector<std::string>{"* * * Cannot get remote AdParams.plist * * *"});
}
