#include <gtest/gtest.h>
#include <fstream>
#include <functional>
#include <iterator>
#include "harness/AppTester.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "app/OrvanexController.h"
#include "foundation/NSBundle.h"
#include "net/Reachability.h"
#include "ui/UIAlertView.h"
#include "ui/UIWebView.h"

namespace {
const char* const kPage = R"(<html><head><title>Orvanex Apps</title>
<style>body { font-family: Arial; } h1 { color: #204080; } .box { border: 2px solid #888; background: #eef; padding: 4px; }</style>
</head><body>
<h1>Orvanex</h1>
<h2>Apps for the party</h2>
<p class="box">Kvorra tells you how you are doing tonight.</p>
<p><img src="/iApps/logo.png" width="60" height="40"> <img src="shot.png"></p>
<p><a href="http://itunes.apple.com/app/id390417253">Get it in the store</a></p>
<p><a href="/iApps/More.htm">More apps</a></p>
</body></html>)";

// The maker's web site on a loopback server, and a settings file that points the info screen at it.
struct MakerSite {
  TestHttpServer http;
  TempDir dir;
  std::string settings;

  MakerSite() {
    http.server().Get("/iApps/Default.htm", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kPage, "text/html");
    });
    // Two of the bundle's pictures: one scaled by the page, one at its own size.
    for (const auto& [path, picture] : {std::pair{"/iApps/logo.png", "Taxi.png"}, std::pair{"/iApps/shot.png", "shotglass.png"}}) {
      std::ifstream file(std::string(KVORRA_BUNDLE_DIR) + "/" + picture, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      http.server().Get(path, [bytes](const httplib::Request&, httplib::Response& res) { res.set_content(bytes, "image/png"); });
    }
    http.server().Get("/iApps/More.htm", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html><head><title>More</title></head><body><p>More apps soon.</p></body></html>", "text/html");
    });
    http.server().Get("/iApps/Deep.htm", [](const httplib::Request&, httplib::Response& res) {
      std::string page = "<title>Deep</title>";
      for (int i = 0; i < 1000; ++i) page += "<div>";
      res.set_content(page, "text/html");
    });
    http.start();
    settings = dir.file("settings.toml");
    std::ofstream(settings) << "[info]\nwebHost = \"" << http.hostAndPort() << "\"\n";
  }
};

std::shared_ptr<UIWebView> webView(AppTester& app) {
  return std::static_pointer_cast<UIWebView>(app.find(Finder::byClass("UIWebView")));
}

// Opens the info screen from the menu's info button; `launched` runs first, once the launch is made.
void openInfo(AppTester& app, const std::function<void()>& launched = {}) {
  app.launch();
  if (launched) launched();
  app.tapAlertButton("START");
  app.advance(6);
  app.tap(CGPointMake(300, 64 + 70));
  app.advance(1);
}
}  // namespace

TEST(OrvanexController, TheInfoButtonOpensTheMakersPage) {
  MakerSite site;
  AppTester app({.settingsFile = site.settings});
  openInfo(app);
  EXPECT_EQ(app.navigation()["screens"].back()["class"], "OrvanexController") << app.navigation();
  auto web = webView(app);
  ASSERT_TRUE(web);
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(web->title(), "Orvanex Apps");
  EXPECT_EQ(web->request()->URL(), site.http.url("/iApps/Default.htm"));
  EXPECT_TRUE(app.exists(Finder::byText("2.0")));
  EXPECT_TRUE(app.exists(Finder::byText("Tell A Friend")));
  EXPECT_TRUE(app.alert().is_null()) << app.alert();
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "app/golden/info.png"));
  app.tap(Finder::byText("Tell A Friend"));
  app.advance(1);
  EXPECT_EQ(app.navigation()["screens"].back()["class"], "TellAFriend");
  EXPECT_TRUE(app.openedURLs().empty());
}

namespace {
// The centre of the page's link to `href`, in window points.
CGPoint linkCentre(AppTester& app, const std::string& href) {
  auto web = webView(app);
  for (const auto& link : web->links()) {
    if (link.href == href) {
      return web->convertPointToWindow(CGPointMake(link.frame.midX(), link.frame.midY()));
    }
  }
  ADD_FAILURE() << "no link to " << href << " on " << app.describeScreen();
  return {};
}
}  // namespace

TEST(OrvanexController, StoreLinksOpenOutsideAndOtherLinksLoadInPlace) {
  MakerSite site;
  AppTester app({.settingsFile = site.settings});
  openInfo(app);
  app.tap(linkCentre(app, "http://itunes.apple.com/app/id390417253"));
  app.advance(1);
  EXPECT_EQ(app.openedURLs(), std::vector<std::string>{"http://itunes.apple.com/app/id390417253"});
  EXPECT_EQ(webView(app)->title(), "Orvanex Apps");

  app.tap(linkCentre(app, site.http.url("/iApps/More.htm")));
  app.advance(1);
  EXPECT_EQ(webView(app)->title(), "More");
  EXPECT_EQ(app.openedURLs().size(), 1u);
  EXPECT_TRUE(app.alert().is_null()) << app.alert();
}

TEST(OrvanexController, NoServerGivesOneDialogWithTheSystemsDescription) {
  TempDir dir;
  int closedPort;
  {
    TestHttpServer gone;
    gone.start();
    closedPort = gone.port();
  }
  const std::string settings = dir.file("settings.toml");
  std::ofstream(settings) << "[info]\nwebHost = \"127.0.0.1:" << closedPort << "\"\n";
  AppTester app({.settingsFile = settings});
  openInfo(app);
  const auto alert = app.alert();
  ASSERT_FALSE(alert.is_null());
  EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u);
  EXPECT_EQ(alert["message"], "Could not connect to the server.");
  EXPECT_EQ(alert["buttons"], nlohmann::json::array({"OK"}));
  app.tapAlertButton("OK");
  EXPECT_TRUE(app.alert().is_null());
  EXPECT_EQ(app.navigation()["screens"].back()["class"], "OrvanexController");
}

namespace {
// The info screen's web view after it was told to load each of `paths` of the site in turn.
std::shared_ptr<UIWebView> loadedAfterOpening(AppTester& app, const MakerSite& site, const std::vector<std::string>& paths) {
  openInfo(app);
  auto web = webView(app);
  for (const auto& path : paths) web->loadRequest(NSURLRequest::requestWithURL(site.http.url(path)));
  app.advance(1);
  return web;
}
}  // namespace

TEST(OrvanexController, ALoadReplacedByANewerOneShowsNoDialog) {
  MakerSite site;
  AppTester app({.settingsFile = site.settings});
  auto web = loadedAfterOpening(app, site, {"/iApps/More.htm", "/iApps/Default.htm"});
  EXPECT_TRUE(app.alert().is_null()) << app.alert();
  EXPECT_EQ(web->title(), "Orvanex Apps");
}

TEST(OrvanexController, APageNestedTooDeeplyFailsWithADialogAndKeepsTheShownPage) {
  MakerSite site;
  AppTester app({.settingsFile = site.settings});
  auto web = loadedAfterOpening(app, site, {"/iApps/Deep.htm"});
  EXPECT_FALSE(web->isLoading());
  EXPECT_EQ(app.alert()["message"], "cannot parse response") << app.alert();
  EXPECT_EQ(web->title(), "Orvanex Apps");
}

TEST(OrvanexController, PortraitOnly) {
  auto screen = OrvanexController::init();
  EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::Portrait));
  for (auto turned : {UIInterfaceOrientation::PortraitUpsideDown, UIInterfaceOrientation::LandscapeLeft,
                      UIInterfaceOrientation::LandscapeRight}) {
    EXPECT_FALSE(screen->shouldAutorotateToInterfaceOrientation(turned));
  }
}

TEST(OrvanexController, VersionComesFromTheBundleOrIsNNN) {
  EXPECT_EQ(getVersion(), "2.0");
  TempDir bundle;
  NSBundle::mainBundle().setResourcePath(bundle.path());
  EXPECT_EQ(getVersion(), "n.n.n");
}

namespace {
const nlohmann::json* findClass(const nlohmann::json& node, const std::string& name) {
  if (node.value("class", "") == name) return &node;
  if (!node.contains("subviews")) return nullptr;
  for (const auto& child : node["subviews"]) {
    if (auto found = findClass(child, name)) return found;
  }
  return nullptr;
}
}  // namespace

TEST(OrvanexController, ScriptsSeeTheWebViewsPageAndFollowItsLinks) {
  MakerSite site;
  AppTester app({.settingsFile = site.settings});
  openInfo(app);
  const auto tree = app.session().describeTree();  // what `show tree` prints
  const auto* web = findClass(tree, "UIWebView");
  ASSERT_TRUE(web) << tree;
  EXPECT_EQ((*web)["url"], site.http.url("/iApps/Default.htm"));
  EXPECT_EQ((*web)["title"], "Orvanex Apps");
  EXPECT_EQ((*web)["loading"], false);
  const auto& more = (*web)["links"].at(1);
  EXPECT_EQ(more["href"], site.http.url("/iApps/More.htm"));
  const auto& f = more["frame"];
  const int x = static_cast<int>(f[0].get<double>() + f[2].get<double>() / 2);
  const int y = static_cast<int>(f[1].get<double>() + f[3].get<double>() / 2);
  const auto run = app.runScript("tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1\nshow tree\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ((*findClass(run.answers.at(0), "UIWebView"))["title"], "More");
}

TEST(OrvanexController, AMissingPageIsShownAsThePageTheServerSent) {
  TestHttpServer http;
  http.server().Get("/iApps/Default.htm", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("<html><head><title>Not Found</title></head><body><h1>Not Found</h1></body></html>", "text/html");
  });
  http.start();
  TempDir dir;
  std::ofstream(dir.file("settings.toml")) << "[info]\nwebHost = \"" << http.hostAndPort() << "\"\n";
  AppTester app({.settingsFile = dir.file("settings.toml")});
  openInfo(app);
  EXPECT_EQ(webView(app)->title(), "Not Found");
  EXPECT_TRUE(app.alert().is_null()) << app.alert();
}

TEST(OrvanexController, WithoutANetworkTheDialogSaysSo) {
  AppTester app;
  openInfo(app, [] { Reachability::sharedReachability().setStatusOverride(Reachability::kNotReachable); });
  EXPECT_EQ(app.alert()["message"], "The Internet connection appears to be offline.");
  EXPECT_EQ(UIAlertView::visibleAlerts().size(), 1u);
}

TEST(OrvanexController, APageOverTwoMegabytesFailsWithADialogAndKeepsTheShownPage) {
  TestHttpServer http;
  http.server().Get("/iApps/Default.htm", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<title>Small</title>", "text/html");
  });
  http.server().Get("/iApps/Big.htm", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<title>Big</title>" + std::string((2 << 20) - 17, ' '), "text/html");
  });
  http.start();
  TempDir dir;
  std::ofstream(dir.file("settings.toml")) << "[info]\nwebHost = \"" << http.hostAndPort() << "\"\n";
  AppTester app({.settingsFile = dir.file("settings.toml")});
  openInfo(app);
  auto web = webView(app);
  web->loadRequest(NSURLRequest::requestWithURL(http.url("/iApps/Big.htm")));
  app.advance(1);
  EXPECT_EQ(app.alert()["message"], "resource exceeds maximum size") << app.alert();
  EXPECT_EQ(web->title(), "Small");
}
