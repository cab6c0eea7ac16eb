#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include "ads/GenericAdView.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "harness/AppTester.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/TestAdServer.h"

namespace {
using json = nlohmann::json;

// The four ad servers on loopback, a home whose cached ad parameters the test shapes, and the app.
struct AdWorld {
  TestAdServer system, mediation, search, richMedia;
  TempDir home;
  PropertyList params = *PropertyList::dictionaryWithContentsOfFile(KVORRA_SOURCE_DIR "/resources/AdParams.plist");
  std::string extraSettings;
  std::unique_ptr<AppTester> app;

  AdWorld() {
    params.setObjectForKey(true, "Google");
    mediation.answer("/config", json{{"refresh", 30}, {"networks", json::array()}}.dump());
  }

  void mediationNetworks(const json& networks, double refresh = 30) {
    mediation.answer("/config", json{{"refresh", refresh}, {"networks", networks}}.dump());
  }

  GenericAdView& launch(bool withHosts = true) {
    std::filesystem::create_directories(home.path() + "/Documents");
    params.writeFile(home.path() + "/Documents/AdParams.plist", PropertyList::Format::XML);
    std::string toml = "[ads]\ntimeout = \"0.3\"\n" + extraSettings;
    if (withHosts) {
      toml += "systemHost = \"" + system.host() + "\"\nmediationHost = \"" + mediation.host() + "\"\nsearchHost = \"" +
              search.host() + "\"\nrichMediaHost = \"" + richMedia.host() + "\"\n";
    }
    std::ofstream(home.path() + "/settings.toml") << toml;
    app = std::make_unique<AppTester>(TesterOptions{.settingsFile = home.path() + "/settings.toml", .home = home.path()});
    app->launch();
    app->tapAlertButton("START");
    return banner();
  }

  GenericAdView& banner() { return static_cast<GenericAdView&>(*app->find(Finder::byClass("GenericAdView"))); }

  // Class names of the banner's subviews, front last.
  std::vector<std::string> shown() {
    std::vector<std::string> names;
    for (const auto& view : banner().subviews()) names.push_back(view->className());
    return names;
  }

  // The console lines equal to `line`.
  long count(const std::string& line) {
    return std::count(app->console().begin(), app->console().end(), line);
  }
};

json customEvent(const std::string& event) { return {{"name", event}, {"type", "custom"}, {"event", event}, {"weight", 1}}; }
json ownAds() { return {{"name", "house"}, {"type", "ad"}, {"weight", 1}}; }

std::string withRefresh(const std::string& reply, double seconds) {
  auto body = json::parse(reply);
  body["refresh"] = seconds;
  return body.dump();
}

std::string query(const std::string& target, const std::string& field) {
  const std::string key = field + "=";
  for (std::size_t at = target.find('?'); at != std::string::npos; at = target.find('&', at + 1)) {
    if (target.compare(at + 1, key.size(), key) == 0) {
      const auto end = target.find('&', at + 1);
      return target.substr(at + 1 + key.size(), end == std::string::npos ? std::string::npos : end - at - 1 - key.size());
    }
  }
  return "<none>";
}
}  // namespace

TEST(AdNetworks, SystemBannerAloneWhenTheParametersAskForIt) {
  AdWorld world;
  world.params.setObjectForKey(true, "iAdOnly");
  world.system.answer("/banner", withRefresh(TestAdServer::textAd("Cold beer, warm nights"), 30));
  auto& banner = world.launch();
  world.app->advance(4.9);
  EXPECT_EQ(world.shown(), std::vector<std::string>{"UIButton"});
  EXPECT_TRUE(world.system.requests("/banner").empty());
  world.app->advance(0.2);
  EXPECT_EQ(world.shown(), std::vector<std::string>{"ADBannerView"});
  EXPECT_TRUE(world.app->exists(Finder::byText("Cold beer, warm nights")));
  world.app->advance(20);
  EXPECT_TRUE(world.mediation.requests("/config").empty());
  EXPECT_FALSE(banner.mediationView());

  // A failure after the first ad is only logged; the system banner stays.
  world.system.answer("/banner", TestAdServer::Answer{500, "down"});
  world.app->advance(15);
  EXPECT_EQ(world.count("didFailToReceiveAdWithError: The ad server failed: HTTP status 500"), 1);
  EXPECT_EQ(world.shown(), std::vector<std::string>{"ADBannerView"});
  EXPECT_FALSE(banner.mediationView());

  // Its tap opens the ad's link.
  world.app->tap(Finder::byText("Cold beer, warm nights"));
  EXPECT_EQ(world.app->openedURLs(), std::vector<std::string>{"https://ads.example/click"});
}

TEST(AdNetworks, SystemBannerFailingBeforeItsFirstAdHandsOverToMediation) {
  struct Case {
    const char* what;
    TestAdServer::Answer answer;
    const char* logged;
  };
  const Case cases[] = {
      {"empty inventory", {200, R"({"ad":null})"}, "didFailToReceiveAdWithError: The ad inventory is empty"},
      {"server error", {500, "x"}, "didFailToReceiveAdWithError: The ad server failed: HTTP status 500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AdWorld world;
    world.params.setObjectForKey(true, "iAdOnly");
    world.system.answer("/banner", c.answer);
    world.mediationNetworks(json::array({ownAds()}));
    world.mediation.answer("/ad", TestAdServer::textAd("Mediated"));
    auto& banner = world.launch();
    world.app->advance(5.1);
    EXPECT_EQ(world.count(c.logged), 1);
    EXPECT_FALSE(banner.systemBannerView());
    // The pending 15 s timer makes the mediation view, not the failure.
    world.app->advance(9.8);
    EXPECT_FALSE(banner.mediationView());
    world.app->advance(0.2);
    ASSERT_TRUE(banner.mediationView());
    EXPECT_EQ(world.shown(), std::vector<std::string>{"AdWhirlView"});
    EXPECT_EQ(world.mediation.requests("/config").size(), 1u);
  }
}

TEST(AdNetworks, SearchAdParameterChecks) {
  struct Case {
    const char* what;
    std::function<void(PropertyList&)> change;
    const char* logged;  // "" for none
    bool on;
  };
  const Case cases[] = {
      {"GoogleTime 29", [](PropertyList& p) { p.setObjectForKey(29, "GoogleTime"); }, "Invalid googleAdInterval", false},
      {"GoogleTime 30", [](PropertyList& p) { p.setObjectForKey(30, "GoogleTime"); }, "", true},
      {"GoogleTime 600", [](PropertyList& p) { p.setObjectForKey(600, "GoogleTime"); }, "", true},
      {"GoogleTime 601", [](PropertyList& p) { p.setObjectForKey(601, "GoogleTime"); }, "Invalid googleAdInterval", false},
      {"GoogleTime absent", [](PropertyList& p) { p.removeObjectForKey("GoogleTime"); }, "Invalid googleAdInterval", false},
      {"GoogleAdType2 absent", [](PropertyList& p) { p.removeObjectForKey("GoogleAdType2"); }, "Missing GoogleAdType2", false},
      {"GoogleKeywords3 absent", [](PropertyList& p) { p.removeObjectForKey("GoogleKeywords3"); }, "Missing GoogleKeywords3", false},
      {"Google off", [](PropertyList& p) { p.setObjectForKey(false, "Google"); }, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AdWorld world;
    c.change(world.params);
    world.search.answer("/ads", TestAdServer::textAd("Search ad"));
    auto& banner = world.launch();
    EXPECT_TRUE(banner.adWhirlPerformCustomEvent("adWhirlGetGoogle"));
    world.app->advance(1);
    EXPECT_EQ(banner.searchAdsOn(), c.on);
    EXPECT_EQ(world.search.requests("/ads").size(), c.on ? 1u : 0u);
    for (const char* line : {"Invalid googleAdInterval", "Missing GoogleAdType2", "Missing GoogleKeywords3"}) {
      EXPECT_EQ(world.count(line), std::string(c.logged) == line ? 1 : 0) << line;
    }
    // The set-up runs once: a second event logs nothing more.
    banner.adWhirlPerformCustomEvent("adWhirlGetGoogle");
    world.app->advance(1);
    if (*c.logged) {
      EXPECT_EQ(world.count(c.logged), 1);
    }
  }
}

TEST(AdNetworks, SearchAdAttributeSets) {
  struct Case {
    std::optional<std::string> contentUrl;
    bool carried;
  };
  for (const auto& c : {Case{"http", false}, Case{"http:", true}, Case{std::nullopt, false}}) {
    SCOPED_TRACE(c.contentUrl.value_or("<absent>"));
    AdWorld world;
    if (c.contentUrl) {
      world.params.setObjectForKey(*c.contentUrl, "GoogleContentURL");
    } else {
      world.params.removeObjectForKey("GoogleContentURL");
    }
    world.params.setObjectForKey("", "GoogleAppName");  // empty: the setting's default
    world.params.removeObjectForKey("GoogleChannel");
    world.search.answer("/ads", TestAdServer::Answer{500, ""});
    auto& banner = world.launch();
    banner.adWhirlPerformCustomEvent("adWhirlGetGoogle");
    ASSERT_EQ(banner.searchAdAttributes().size(), 3u);
    const char* types[] = {"text", "image", "text_image"};
    for (int i = 0; i < 3; ++i) {
      const auto& set = banner.searchAdAttributes()[i];
      EXPECT_EQ(set.objectForKey("url") != nullptr, c.carried);
      EXPECT_EQ(*set.objectForKey("ad_type")->string(), types[i]);
      EXPECT_EQ(*set.objectForKey("company")->string(), "Orvanex");
      EXPECT_EQ(*set.objectForKey("app_name")->string(), "Kvorra");
      EXPECT_EQ(*set.objectForKey("app_id")->string(), "kvorra");
      EXPECT_EQ(*set.objectForKey("channel")->array()->at(0).string(), "7301946285");
      EXPECT_EQ(*set.objectForKey("client")->string(), "ca-mb-app-pub-4718302956183047");
      EXPECT_EQ(set.objectForKey("adtest")->intValue(), 0);
      EXPECT_TRUE(set.objectForKey("adsafe")->boolValue());
    }
    world.app->advance(0.5);
    ASSERT_EQ(world.search.requests("/ads").size(), 1u);
    const auto target = world.search.requests("/ads")[0];
    EXPECT_EQ(query(target, "kw"), "party%20games%20drinking%20games");
    EXPECT_EQ(query(target, "adsafe"), "1");
    EXPECT_EQ(query(target, "url"), c.carried ? "http%3A" : "<none>");
  }
}

TEST(AdNetworks, SearchAdsKeepTheirIntervalBetweenCustomEvents) {
  AdWorld world;  // GoogleTime 60 in the bundle's parameters
  world.mediationNetworks(json::array({customEvent("adWhirlGetGoogle")}), 30);
  world.search.answer("/ads", TestAdServer::textAd("Designated driver?"));
  auto& banner = world.launch();
  world.app->advance(15.1);
  // The first event asks for set 1, which loads: centred at the banner's bottom, house ads gone.
  ASSERT_EQ(world.search.requests("/ads").size(), 1u);
  EXPECT_EQ(query(world.search.requests("/ads")[0], "ad_type"), "text");
  EXPECT_EQ(world.shown(), std::vector<std::string>{"SearchAdView"});
  const auto view = world.app->find(Finder::byClass("SearchAdView"));
  EXPECT_EQ(view->center(), CGPointMake(160, 25));
  EXPECT_TRUE(world.app->exists(Finder::byText("Designated driver?")));

  // 30 s later it is not due: the mediation view rolls over after 0.1 s, and no request goes out.
  world.app->advance(30);
  EXPECT_EQ(world.search.requests("/ads").size(), 1u);
  // 60 s after the first loaded, the next event asks for set 2.
  world.app->advance(30);
  ASSERT_EQ(world.search.requests("/ads").size(), 2u);
  EXPECT_EQ(query(world.search.requests("/ads")[1], "ad_type"), "image");

  // A tap opens the ad's link; the action model is 1.
  world.app->tap(Finder::byText("Designated driver?"));
  EXPECT_EQ(world.app->openedURLs(), std::vector<std::string>{"https://ads.example/click"});
  EXPECT_EQ(banner.searchAdClickActionModel(), 1);
}

TEST(AdNetworks, ASearchAdThatNeverLoadsAsksAgainWithTheNextSet) {
  AdWorld world;
  world.mediationNetworks(json::array({customEvent("adWhirlGetGoogle")}), 30);
  world.search.answer("/ads", TestAdServer::Answer{500, ""});
  world.launch();
  world.app->advance(15.1 + 30 + 30);
  const auto requests = world.search.requests("/ads");
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(query(requests[0], "ad_type"), "text");
  EXPECT_EQ(query(requests[1], "ad_type"), "image");
  EXPECT_EQ(query(requests[2], "ad_type"), "text_image");
  EXPECT_EQ(world.shown(), std::vector<std::string>{"UIButton"});
}

TEST(AdNetworks, OneSourceAtATimeWithTheMediationViewParkedAndBack) {
  AdWorld world;
  world.mediationNetworks(json::array({ownAds()}), 30);
  world.mediation.answer("/ad", TestAdServer::textAd("Mediated ad"));
  world.search.answer("/ads", TestAdServer::textAd("Search ad"));
  world.richMedia.answer("/getad", withRefresh(TestAdServer::textAd("Rich ad"), 10));
  auto& banner = world.launch();
  world.app->advance(14.9);
  EXPECT_EQ(world.shown(), std::vector<std::string>{"UIButton"});
  EXPECT_EQ(world.mediation.requests("/config").size(), 1u);  // fetched ahead at 5 s
  EXPECT_TRUE(world.mediation.requests("/ad").empty());
  world.app->advance(0.2);
  EXPECT_EQ(world.shown(), std::vector<std::string>{"AdWhirlView"});
  EXPECT_EQ(query(world.mediation.requests("/ad")[0], "appid"), "5e2f0c9a7d4b41e8a6c3b19f80d2e7a4");

  banner.adWhirlPerformCustomEvent("adWhirlGetGoogle");
  world.app->advance(0.1);
  EXPECT_EQ(world.shown(), std::vector<std::string>{"SearchAdView"});
  EXPECT_EQ(banner.mediationView()->superview(), banner.holdingView());

  banner.adWhirlPerformCustomEvent("adWhirlGetMobclix");
  world.app->advance(0.1);
  EXPECT_EQ(world.shown(), std::vector<std::string>{"RichMediaAdView"});
  // Paused: its own refresh never asks again.
  world.app->advance(12);
  EXPECT_EQ(world.richMedia.requests("/getad").size(), 1u);

  // The next mediation cycle (30 s after the first) brings the parked view back.
  world.app->advance(30);
  EXPECT_EQ(world.shown(), std::vector<std::string>{"AdWhirlView"});
  const auto tree = world.app->runScript("show tree").answers.at(0).dump();
  EXPECT_NE(tree.find("\"class\":\"AdWhirlView\""), std::string::npos);
  EXPECT_NE(tree.find("Mediated ad"), std::string::npos);
}

TEST(AdNetworks, MediationCallbacksAndCustomEventsByName) {
  struct Case {
    const char* what;
    json networks;
    TestAdServer::Answer richMedia;
    std::vector<std::string> shown;
    const char* logged;
  };
  const Case cases[] = {
      {"unknown event rolls over", json::array({customEvent("adWhirlGetNothing"), customEvent("adWhirlGetMobclix")}),
       {200, TestAdServer::textAd("Rich")}, {"RichMediaAdView"}, "AdWhirl: no custom event named \"adWhirlGetNothing\""},
      {"rich-media error rolls over", json::array({customEvent("adWhirlGetMobclix"), ownAds()}),
       {500, ""}, {"AdWhirlView"}, ""},
      {"rich-media without an ad waits", json::array({customEvent("adWhirlGetMobclix"), ownAds()}),
       {200, R"({"ad":null})"}, {"UIButton"}, ""},
      {"developer slot with no search ad due", json::array({{{"name", "slot"}, {"type", "generic"}, {"weight", 1}}}),
       {200, TestAdServer::textAd("Rich")}, {"RichMediaAdView"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AdWorld world;
    world.params.setObjectForKey(false, "Google");
    // One weight decides the first network of a cycle; the rest follow in order.
    auto networks = c.networks;
    for (std::size_t i = 1; i < networks.size(); ++i) networks[i]["weight"] = 0.000001;
    world.mediationNetworks(networks, 0);
    world.mediation.answer("/ad", TestAdServer::textAd("Mediated"));
    world.richMedia.answer("/getad", c.richMedia);
    world.launch();
    world.app->advance(15.5);
    EXPECT_EQ(world.shown(), c.shown);
    if (*c.logged) {
      EXPECT_EQ(world.count(c.logged), 1);
    }
  }
}

TEST(AdNetworks, BadInputNeverStopsTheHouseAds) {
  struct Case {
    const char* what;
    std::function<TestAdServer::Answer(TestAdServer&)> answer;
  };
  const Case cases[] = {
      {"garbage", [](TestAdServer&) { return TestAdServer::Answer{200, "\x01\xff not json {"}; }},
      {"wrong shape", [](TestAdServer&) { return TestAdServer::Answer{200, R"({"ad":{"kind":"text"},"networks":7})"}; }},
      {"500", [](TestAdServer&) { return TestAdServer::Answer{500, "{}"}; }},
      {"time-out", [](TestAdServer&) { return TestAdServer::Answer{200, "{}", 0.8}; }},
      {"10 MB body", [](TestAdServer&) { return TestAdServer::Answer{200, std::string(10 << 20, ' ')}; }},
      {"a picture that is not one", [](TestAdServer& s) {
         s.answer("/p.png", TestAdServer::Answer{200, "GIF89a garbage", 0, "image/png"});
         return TestAdServer::Answer{200, s.imageAd("/p.png")};
       }},
  };
  for (const auto& c : cases) {
    for (bool systemOnly : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (systemOnly ? ", system banner" : ", mediation"));
      AdWorld world;
      world.params.setObjectForKey(systemOnly, "iAdOnly");
      world.system.answer("/banner", c.answer(world.system));
      world.mediationNetworks(json::array({ownAds(), customEvent("adWhirlGetGoogle"), customEvent("adWhirlGetMobclix")}), 30);
      world.mediation.answer("/ad", c.answer(world.mediation));
      world.search.answer("/ads", c.answer(world.search));
      world.richMedia.answer("/getad", c.answer(world.richMedia));
      world.launch();
      world.app->advance(27.5);
      EXPECT_TRUE(world.app->exists(Finder::byImage("housead2.png")));
      world.app->advance(27);
      EXPECT_TRUE(world.app->exists(Finder::byImage("housead3.png")));
      EXPECT_EQ(world.shown(), std::vector<std::string>{"UIButton"});
      // Every client was asked and failed.
      EXPECT_EQ(!world.system.requests("/banner").empty(), systemOnly);
      EXPECT_FALSE(world.mediation.requests("/ad").empty());
      EXPECT_FALSE(world.search.requests("/ads").empty());
      EXPECT_FALSE(world.richMedia.requests("/getad").empty());
    }
  }
}

TEST(AdNetworks, NoHostsSetLogsEachFailureOnceAndKeepsTheHouseAds) {
  for (bool systemOnly : {true, false}) {
    SCOPED_TRACE(systemOnly ? "system banner" : "mediation");
    AdWorld world;
    world.params.setObjectForKey(systemOnly, "iAdOnly");
    auto& banner = world.launch(false);
    world.app->advance(300);
    EXPECT_EQ(world.count("didFailToReceiveAdWithError: No system ad server is set"), systemOnly ? 1 : 0);
    EXPECT_EQ(world.count("AdWhirl: no mediation host is set"), 1);
    EXPECT_TRUE(banner.mediationView());
    EXPECT_EQ(world.shown(), std::vector<std::string>{"UIButton"});
    // Asked directly, the search and rich-media clients fail once in the log too.
    for (int i = 0; i < 3; ++i) {
      banner.adWhirlPerformCustomEvent("adWhirlGetGoogle");
      banner.adWhirlPerformCustomEvent("adWhirlGetMobclix");
      world.app->advance(1);
    }
    EXPECT_EQ(world.count("Search ads: no search-ad host is set"), 1);
    EXPECT_EQ(world.count("Rich media: no rich-media host is set"), 1);
    EXPECT_LT(RunLoop::main().pendingTaskCount(), 20u);
  }
}

TEST(AdNetworks, MenuWithATextAdInTheBanner) {
  AdWorld world;
  world.mediationNetworks(json::array({ownAds()}), 0);
  world.mediation.answer("/ad", TestAdServer::textAd("Cold beer, warm nights"));
  world.launch();
  world.app->advance(16);
  ASSERT_EQ(world.shown(), std::vector<std::string>{"AdWhirlView"});
  EXPECT_TRUE(GoldenImage::matches(world.app->screenshot(), "ads/golden/menu_text_ad.png"));
}

TEST(AdNetworks, BackgroundAndForegroundPauseAndResumeTheNetworks) {
  for (bool systemOnly : {false, true}) {
    SCOPED_TRACE(systemOnly ? "system banner" : "mediation");
    AdWorld world;
    world.params.setObjectForKey(systemOnly, "iAdOnly");
    world.system.answer("/banner", withRefresh(TestAdServer::textAd("System"), 300));
    world.mediationNetworks(json::array({ownAds()}), 30);
    world.mediation.answer("/ad", TestAdServer::textAd("Mediated"));
    auto& banner = world.launch();
    world.app->advance(15.1);
    const std::vector<std::string> shown{systemOnly ? "ADBannerView" : "AdWhirlView"};
    EXPECT_EQ(world.shown(), shown);
    banner.enterBackground();
    world.app->advance(60);  // the refresh timer is ignored
    EXPECT_EQ(world.mediation.requests("/ad").size(), systemOnly ? 0u : 1u);
    EXPECT_EQ(world.shown(), systemOnly ? std::vector<std::string>{} : shown);
    banner.enterForeground();
    world.app->advance(0.1);  // a fresh ad at once
    EXPECT_EQ(world.mediation.requests("/ad").size(), systemOnly ? 0u : 2u);
    EXPECT_EQ(world.shown(), shown);
  }
}

TEST(AdNetworks, AnImageAdShowsItsPictureFittedAndCentred) {
  std::ifstream in(KVORRA_BUNDLE_DIR "/housead1.png", std::ios::binary);
  const std::string png{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(png.empty());
  AdWorld world;
  world.mediationNetworks(json::array({ownAds()}), 0);
  world.mediation.answer("/pictures/bar.png", TestAdServer::Answer{200, png, 0, "image/png"});
  world.mediation.answer("/ad", world.mediation.imageAd("/pictures/bar.png?size=300x50"));
  world.launch();
  world.app->advance(16);
  ASSERT_EQ(world.shown(), std::vector<std::string>{"AdWhirlView"});
  const auto picture = world.app->find(Finder::byImage("bar.png"));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->frame(), CGRectMake(10, 0, 300, 50));
  world.app->tap(Finder::byImage("bar.png"));
  EXPECT_EQ(world.app->openedURLs(), std::vector<std::string>{"https://ads.example/click"});
}
