// A relaunch is a cold start: after a beer-pour game, a breath test and a stacking game, and with
// the parameter download still out, the next launch looks and behaves as a first launch on the same
// home does, and nothing of the launch that went shows in it.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include "AudioViews/LevelMeter.h"
#include "engine/Director.h"
#include "foundation/RunLoop.h"
#include "games/TouchEffect.h"
#include "harness/AppTester.h"
#include "sensors/UIAccelerometer.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace {
constexpr CGPoint kBeerPour{240, 406};
constexpr CGPoint kStacking{79, 406};
constexpr CGPoint kBreathalyzer{239, 286};
constexpr CGPoint kBeerPourBackArea{305, 50};
const char* const kFetchFailed = "* * * Cannot get remote AdParams.plist * * *";

// Everything a launch shows or keeps that a person or the next screen could notice; the banner's
// picture is left out, since each launch rightly goes on to the next house ad.
nlohmann::json stateOf(AppTester& app) {
  nlohmann::json tree = app.session().describeTree();
  std::function<void(nlohmann::json&)> dropBanner = [&](nlohmann::json& node) {
    if (node["class"] == "GenericAdView") node.erase("subviews");
    if (node.contains("subviews")) {
      for (auto& child : node["subviews"]) dropBanner(child);
    }
  };
  dropBanner(tree);
  return {{"tree", tree},
          {"navigation", app.navigation()},
          {"alert", app.alert()},
          {"globals", app.session().describeGlobals()},
          {"lifeParical", lifeParical.get()},
          {"peakLevel", _peakLevel.get()},
          {"frequency", frequency.get()},
          {"scene", Director::sharedDirector().runningScene() != nullptr},
          {"pendingTasks", RunLoop::main().pendingTaskCount()}};
}

std::size_t count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

void playEveryGame(AppTester& app) {
  app.tapAlertButton("START");
  app.advance(5.5);
  // A whole beer-pour game, to its end dialog, and back.
  app.tap(kBeerPour);
  app.tapAlertButton("OK");
  app.tap(Finder::byImage("but_on_start.png"));
  app.touchDown({160, 400});
  app.advance(50);
  app.touchUp({160, 400});
  app.tapAlertButton("OK");
  app.tap(kBeerPourBackArea);
  app.advance(1);
  // A breath test with a loud microphone.
  app.setMicrophoneLevel(-6);
  app.tap(kBreathalyzer);
  app.advance(0.5);
  app.tapAlertButton("OK");
  app.tap(Finder::byText("Start"));
  app.advance(3);
  ASSERT_GT(frequency.get(), 0.0f);
  app.tap(Finder::byClass("UINavigationBackButton"));
  app.advance(0.5);
  // A stacking game that is still running.
  app.tap(kStacking);
  app.advance(0.5);
  app.tapAlertButton("START");
  app.advance(10);
}
}  // namespace

TEST(Relaunch, AfterEveryGameWithTheParameterDownloadOutIsAColdStart) {
  TestHttpServer params;
  params.server().Get(R"(/adparams/.*)", [](const httplib::Request&, httplib::Response& response) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    response.set_content("not a property list", "text/plain");
  });
  params.start();
  TempDir home;
  const std::string settings = home.file("settings.toml");
  std::ofstream(settings) << "[ads]\nparamsHost = \"" << params.hostAndPort() << "\"\n";

  AppTester played({.settingsFile = settings, .home = home.path()});
  played.launch();
  playEveryGame(played);
  ASSERT_TRUE(lifeParical.get());
  ASSERT_EQ(count(played.console(), kFetchFailed), 1u);

  // The new launch asks again at once; the relaunch comes while that download is out.
  played.relaunch();
  played.relaunch();
  const std::size_t seenBefore = played.console().size();
  const nlohmann::json relaunched = stateOf(played);
  played.advance(2);
  const std::vector<std::string> linesAfter(played.console().begin() + static_cast<std::ptrdiff_t>(seenBefore),
                                            played.console().end());
  EXPECT_EQ(count(linesAfter, kFetchFailed), 1u) << "only the running launch's download may report";
  played.terminate();

  AppTester cold({.settingsFile = settings, .home = home.path()});
  cold.launch();
  EXPECT_EQ(relaunched, stateOf(cold));
}
