#include "services/PayPerInstallClient.h"
#include <gtest/gtest.h>
#include <chrono>
#include <mutex>
#include <regex>
#include <string>
#include <vector>
#include "foundation/Log.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/VirtualClock.h"
#include "support/TestHttpServer.h"

namespace {
const std::string kAppId = "0a1b2c3d-0000-4000-8000-00000000abcd";
const std::string kPassword = "f00dfeed-1111-4222-8333-444455556666";
const std::string kSuccessBody = "<?xml version=\"1.0\"?><ConnectReturnObject><Success>true</Success></ConnectReturnObject>";

class PayPerInstallClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset(std::make_shared<VirtualClock>(0));
    for (const char* name : {PayPerInstallClient::kConnectSuccessNotification,
                             PayPerInstallClient::kConnectFailedNotification}) {
      NSNotificationCenter::defaultCenter().addObserver(this, name, [this](const std::string& n) { posted.push_back(n); });
    }
    Log::setSink([this](const std::string& line) {
      std::lock_guard lock(logMutex);
      console += line + "\n";
    });
    server.server().Post("/connect", [this](const httplib::Request&, httplib::Response& res) {
      res.status = replyStatus;
      res.set_content(replyBody, "text/xml");
      if (!location.empty()) res.set_header("Location", location);
    });
    server.start();
    Settings::shared().set("install.host", server.hostAndPort());
  }
  void TearDown() override {
    NSNotificationCenter::defaultCenter().removeObserver(this);
    Log::setSink(nullptr);
    Settings::shared().set("install.host", "");
  }
  void connect() {
    PayPerInstallClient::shared().requestConnect(kAppId, "2.0", kPassword);
    EXPECT_TRUE(posted.empty());  // the call returns before any answer
    RunLoop::main().advance(1);
  }

  TestHttpServer server;
  int replyStatus = 200;
  std::string replyBody = kSuccessBody;
  std::string location;
  std::vector<std::string> posted;
  std::mutex logMutex;
  std::string console;
};
}  // namespace

TEST_F(PayPerInstallClientTest, SendsTheFormWithThePasswordOnlyInTheAuthorizationHeader) {
  connect();
  EXPECT_EQ(posted, std::vector<std::string>{PayPerInstallClient::kConnectSuccessNotification});
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  const std::string udid = PayPerInstallClient::shared().udid();
  EXPECT_TRUE(std::regex_match(udid, std::regex("[0-9a-f]{40}"))) << udid;
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.target, "/connect");  // no query: nothing secret lands in access logs
  EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(r.body, "app_id=" + kAppId + "&app_version=2.0&udid=" + udid);
  EXPECT_EQ(r.header("Authorization"), httplib::make_basic_authentication_header(kAppId, kPassword).second);
  for (const auto& [name, value] : r.headers) {
    if (name != "Authorization") {
      EXPECT_EQ(value.find(kPassword), std::string::npos) << name;
    }
  }
  EXPECT_EQ(console.find(kPassword), std::string::npos);
}

TEST_F(PayPerInstallClientTest, AnythingButAConfirmationPostsTheFailure) {
  const struct {
    const char* name;
    int status;
    std::string body;
  } cases[] = {
      {"server error", 500, kSuccessBody},
      {"refusal", 200, "<ConnectReturnObject><Success>false</Success></ConnectReturnObject>"},
      {"empty reply", 200, ""},
      {"other 2xx", 201, kSuccessBody},
      {"reply over 64 KB", 200, kSuccessBody + std::string(64 << 10, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    posted.clear();
    replyStatus = c.status;
    replyBody = c.body;
    connect();
    EXPECT_EQ(posted, std::vector<std::string>{PayPerInstallClient::kConnectFailedNotification});
  }
}

TEST_F(PayPerInstallClientTest, UnreachableServicePostsTheFailure) {
  server.stop();
  connect();
  EXPECT_EQ(posted, std::vector<std::string>{PayPerInstallClient::kConnectFailedNotification});
}

TEST_F(PayPerInstallClientTest, NoHostSendsNothingAndPostsNothing) {
  Settings::shared().set("install.host", "");
  connect();
  EXPECT_TRUE(posted.empty());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(PayPerInstallClientTest, ARedirectIsNotFollowedAndCountsAsNotConfirmed) {
  TestHttpServer other;
  other.server().Post("/connect", [](const httplib::Request&, httplib::Response& res) { res.set_content(kSuccessBody, "text/xml"); });
  other.server().Get("/connect", [](const httplib::Request&, httplib::Response& res) { res.set_content(kSuccessBody, "text/xml"); });
  other.start();
  for (int status : {301, 302, 307}) {
    SCOPED_TRACE(status);
    posted.clear();
    replyStatus = status;
    location = other.url("/connect");
    connect();
    EXPECT_EQ(posted, std::vector<std::string>{PayPerInstallClient::kConnectFailedNotification});
  }
  EXPECT_TRUE(other.requests().empty());
}

TEST_F(PayPerInstallClientTest, ASilentServiceFailsAtItsTimeOutInVirtualTimeAfterLittleRealTime) {
  TestHttpServer silent;
  silent.neverAnswer("/connect");
  silent.start();
  Settings::shared().set("install.host", silent.hostAndPort());
  const auto start = std::chrono::steady_clock::now();
  PayPerInstallClient::shared().requestConnect(kAppId, "2.0", kPassword);
  RunLoop::main().advance(14.9);
  EXPECT_TRUE(posted.empty());
  RunLoop::main().advance(0.2);
  EXPECT_EQ(posted, std::vector<std::string>{PayPerInstallClient::kConnectFailedNotification});
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
}
