#include <gtest/gtest.h>
#include <malloc.h>
#include <filesystem>
#include <fstream>
#include "harness/AppTester.h"
#include "ui/UIApplication.h"
#include "ui/UIView.h"
#include "foundation/Settings.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace {
const char* kDisclaimer =
    "This Kvorra application is for entertainment purposes only.\n"
    "Passing or failing these tests in no way indicates your legal blood alcohol content or your ability "
    "to operate a motorized vehicle.\n"
    "To be safe, if you drink, don't drive.\n"
    "Now that that's clear, have fun!\n\n"
    "Press START to begin";

// A pay-per-install service that confirms (or refuses) every connect call.
struct InstallService {
  TestHttpServer http;
  int status = 200;
  explicit InstallService(int answer) : status(answer) {
    http.server().Post("/connect", [this](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(status == 200 ? "<TapjoyConnectReturnObject><Success>true</Success></TapjoyConnectReturnObject>"
                                    : "error",
                      "text/xml");
    });
    http.start();
  }
  std::size_t connects() const { return http.requests().size(); }
};

std::string writeSettings(const std::string& dir, const std::string& toml) {
  const std::string path = dir + "/test-settings.toml";
  std::ofstream(path) << toml;
  return path;
}
}  // namespace

TEST(Launch, ShowsTheDisclaimerOverTheMenuAndTheLaunchImageForFiveSeconds) {
  AppTester app;
  app.launch();
  EXPECT_EQ(app.alert(), (nlohmann::json{{"title", ""}, {"message", kDisclaimer}, {"buttons", {"START"}}}));
  EXPECT_TRUE(app.exists(Finder::byImage("Default.png")));
  EXPECT_EQ(app.navigation()["screens"][0]["title"], "Kvorra :*)?");

  app.advance(4.9);
  EXPECT_TRUE(app.exists(Finder::byImage("Default.png")));
  app.advance(0.1);
  EXPECT_FALSE(app.exists(Finder::byImage("Default.png")));

  app.tapAlertButton("START");
  EXPECT_TRUE(app.alert().is_null());
  // The score state starts afresh at every launch.
  auto globals = app.session().describeGlobals();
  EXPECT_EQ(globals["combinedScore"], 0);
  EXPECT_EQ(globals["isWiFiEnable"], true);
  EXPECT_EQ(globals["isSubmit"], false);
}

TEST(Launch, TheMenuShowsItsTextButtonsAndBanner) {
  AppTester app;
  app.launch();
  app.tapAlertButton("START");
  EXPECT_TRUE(app.exists(Finder::byText("You may be drunk if you cannot pass the following simple tests:")));
  EXPECT_TRUE(app.exists(Finder::byText("For entertainment purposes only.")));
  for (const char* image : {"but_on_balancetest.png", "but_on_alphabettest.png", "but_on_straightlinetest.png",
                            "but_on_breathalyzertest.png", "but_on_baccalculator.png", "but_on_handeye.png",
                            "but_on_beerpouringtest.png", "but_on_verorez.png"}) {
    EXPECT_TRUE(app.exists(Finder::byImage(image))) << image;
  }
  auto banner = app.find(Finder::byClass("GenericAdView"));
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->frame(), CGRectMake(0, 0, 320, 50));
  // Under the 44-point navigation bar, below the status bar.
  EXPECT_EQ(banner->convertPointToWindow(CGPointMake(0, 0)), CGPointMake(0, 64));

  app.tap(Finder::byImage("but_on_balancetest.png"));
  EXPECT_EQ(app.session().describeGlobals()["isSubmit"], true);
}

TEST(Launch, ReportsTheInstallAtEveryLaunchUntilTheServiceConfirmsIt) {
  InstallService refusing(500);
  TempDir home;
  const std::string settings = writeSettings(home.path(), "[install]\nhost = \"" + refusing.http.hostAndPort() + "\"\n");
  AppTester failing({.settingsFile = settings, .home = home.path()});
  failing.launch();
  failing.advance(4.9);
  EXPECT_EQ(refusing.connects(), 0u);
  failing.advance(0.2);
  ASSERT_EQ(refusing.connects(), 1u);
  const auto request = refusing.http.requests()[0];
  EXPECT_NE(request.body.find("app_version=2.0"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(failing.documentsPath("tapjoyDownloadTracked")));
  failing.relaunch();
  failing.advance(6);
  EXPECT_EQ(refusing.connects(), 2u);
  failing.terminate();

  InstallService confirming(200);
  writeSettings(home.path(), "[install]\nhost = \"" + confirming.http.hostAndPort() + "\"\n");
  AppTester confirmed({.settingsFile = settings, .home = home.path()});
  confirmed.launch();
  confirmed.advance(6);
  EXPECT_EQ(confirming.connects(), 1u);
  EXPECT_TRUE(std::filesystem::exists(confirmed.documentsPath("tapjoyDownloadTracked")));
  confirmed.relaunch();
  confirmed.advance(6);
  EXPECT_EQ(confirming.connects(), 1u);
  // The disclaimer comes at every launch all the same.
  EXPECT_FALSE(confirmed.alert().is_null());
}

TEST(Launch, RefusesASettingsFileWithASyntaxError) {
  TempDir home;
  const std::string settings = writeSettings(home.path(), "[install]\nhost = \"unterminated\n");
  AppTester app({.settingsFile = settings, .home = home.path()});
  try {
    app.launch();
    FAIL() << "launched with a broken settings file";
  } catch (const SettingsError& error) {
    EXPECT_NE(std::string(error.what()).find("test-settings.toml:2"), std::string::npos) << error.what();
  }
}

TEST(Launch, StillRunsWhenTheDocumentsFolderCannotBeWritten) {
  TempDir home;
  // A file where the documents folder should be: every write there fails, whoever runs the test.
  std::ofstream(home.path() + "/Documents") << "keep me";
  AppTester app({.home = home.path()});
  app.launch();
  app.tapAlertButton("START");
  app.advance(60);
  EXPECT_TRUE(app.exists(Finder::byClass("GenericAdView")));
  app.terminate();
  std::ifstream kept(home.path() + "/Documents");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "keep me");
}

TEST(Launch, AMissingPictureLeavesItsViewEmpty) {
  TempDir bundle;
  std::filesystem::copy(KVORRA_BUNDLE_DIR, bundle.path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove(bundle.file("Default.png"));
  std::filesystem::remove(bundle.file("but_on_balancetest.png"));
  {
    ScopedEnvironment chosen("KVORRA_BUNDLE", bundle.path());
    AppTester app;
    app.launch();
    app.tapAlertButton("START");
    EXPECT_FALSE(app.exists(Finder::byImage("Default.png")));
    EXPECT_TRUE(app.exists(Finder::byImage("but_on_straightlinetest.png")));
    // The balance button has no picture but still works.
    app.tap(CGPointMake(79, 64 + 162));
    EXPECT_EQ(app.session().describeGlobals()["isSubmit"], true);
    EXPECT_EQ(app.navigation()["screens"].size(), 2u);
  }
}

TEST(Launch, TerminatingLetsTheDelegateTheWindowAndTheBannerGo) {
  // Before the delegate's 5 s timer has fired, and after the banner's 27 s timer has.
  for (double runFor : {1.0, 60.0}) {
    AppTester app;
    app.launch();
    app.advance(runFor);
    std::weak_ptr<UIApplicationDelegate> delegate = UIApplication::sharedApplication().delegate();
    std::weak_ptr<UIView> banner = app.find(Finder::byClass("GenericAdView"));
    std::weak_ptr<UIView> window = app.find(Finder::byClass("UIWindow"));
    ASSERT_FALSE(delegate.expired() || banner.expired() || window.expired());
    app.terminate();
    EXPECT_TRUE(delegate.expired()) << runFor;
    EXPECT_TRUE(banner.expired()) << runFor;
    EXPECT_TRUE(window.expired()) << runFor;
  }
}

TEST(Launch, TwoHundredRelaunchesKeepTheMemoryInUseFlat) {
  // Heap bytes in use rather than the resident size, which the allocator's caching blurs. A launch
  // that left something behind (once 80 KB each) would add up to megabytes.
  auto inUse = [] { return static_cast<long>(mallinfo2().uordblks); };
  AppTester app;
  app.launch();
  long settled = 0;
  for (int i = 1; i <= 200; ++i) {
    app.advance(i % 10 == 0 ? 30.0 : 1.0);  // mostly ended before the delegate's 5 s call
    app.relaunch();
    if (i == 20) settled = inUse();
  }
  EXPECT_LT(inUse() - settled, 1 << 20) << "bytes grown over 180 relaunches";
}
