#include <gtest/gtest.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <atomic>
#include <chrono>
#include <thread>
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

namespace {
// The y of the link to `href` in the view, as far as the page is scrolled.
double linkTop(const std::shared_ptr<UIWebView>& web, const std::string& href) {
  for (const auto& link : web->links()) {
    if (link.href == href) return link.frame.origin.y - web->contentOffset().y;
  }
  ADD_FAILURE() << "no link to " << href;
  return -1;
}

void serve(TestHttpServer& http, const std::string& path, const std::string& body, const std::string& type = "text/html") {
  http.server().Get(path, [body, type](const httplib::Request&, httplib::Response& res) { res.set_content(body, type); });
}

void redirect(TestHttpServer& http, const std::string& path, const std::string& location) {
  http.server().Get(path, [location](const httplib::Request&, httplib::Response& res) { res.set_redirect(location); });
}

int pageRequests(const TestHttpServer& http, const std::string& path) {
  int count = 0;
  for (const auto& request : http.requests()) count += request.target == path;
  return count;
}
}  // namespace

TEST(OrvanexController, TheWebViewFollowsRedirectsItselfThroughTheStoreRule) {
  MakerSite site;
  redirect(site.http, "/iApps/Moved.htm", "/other/p.htm");
  serve(site.http, "/other/p.htm", "<title>Moved here</title><a href=\"next.htm\">next</a>");
  redirect(site.http, "/iApps/ToStore.htm", "http://itunes.apple.com/app/id390417253");
  redirect(site.http, "/iApps/Loop.htm", "/iApps/Loop.htm");
  redirect(site.http, "/iApps/Mail.htm", "mailto:x@example.com");
  AppTester app({.settingsFile = site.settings});
  openInfo(app);
  auto web = webView(app);

  web->loadRequest(NSURLRequest::requestWithURL(site.http.url("/iApps/Moved.htm")));
  app.advance(1);
  EXPECT_EQ(web->title(), "Moved here");
  EXPECT_EQ(web->request()->URL(), site.http.url("/other/p.htm"));
  ASSERT_EQ(web->links().size(), 1u);
  EXPECT_EQ(web->links()[0].href, site.http.url("/other/next.htm"));

  // A redirect to the store goes to the opener, and the page stays.
  web->loadRequest(NSURLRequest::requestWithURL(site.http.url("/iApps/ToStore.htm")));
  app.advance(1);
  EXPECT_EQ(app.openedURLs(), std::vector<std::string>{"http://itunes.apple.com/app/id390417253"});
  EXPECT_EQ(web->title(), "Moved here");
  EXPECT_FALSE(web->isLoading());
  EXPECT_TRUE(app.alert().is_null()) << app.alert();

  struct Case {
    const char* path;
    const char* message;
  };
  for (const Case c : {Case{"/iApps/Loop.htm", "too many HTTP redirects"}, Case{"/iApps/Mail.htm", "unsupported URL"}}) {
    web->loadRequest(NSURLRequest::requestWithURL(site.http.url(c.path)));
    app.advance(1);
    EXPECT_EQ(app.alert()["message"], c.message) << app.alert();
    app.tapAlertButton("OK");
    EXPECT_EQ(web->title(), "Moved here");
  }
  EXPECT_EQ(pageRequests(site.http, "/iApps/Loop.htm"), 21);
}

TEST(OrvanexController, PagesAreReadInTheCharacterSetTheyDeclare) {
  MakerSite site;
  struct Case {
    const char* what;
    std::string type, body;
  };
  const std::string utf16le("\xFF\xFE<\0t\0i\0t\0l\0e\0>\0C\0a\0f\0\xE9\0<\0/\0t\0i\0t\0l\0e\0>\0", 40);
  const std::string utf16be("\0<\0t\0i\0t\0l\0e\0>\0C\0a\0f\0\xE9\0<\0/\0t\0i\0t\0l\0e\0>", 38);
  const Case cases[] = {
      {"the header's charset", "text/html; charset=iso-8859-1", "<title>Caf\xE9</title>"},
      {"a meta charset", "text/html", "<meta charset=\"ISO-8859-1\"><title>Caf\xE9</title>"},
      {"a meta http-equiv", "text/html",
       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"><title>Caf\xE9</title>"},
      {"a byte-order mark", "text/html", utf16le},
      {"UTF-16 by the header", "text/html; charset=UTF-16BE", utf16be},
      {"UTF-8 without a declaration", "text/html", "<title>Caf\xC3\xA9</title>"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    serve(site.http, "/c/" + std::to_string(i), cases[i].body, cases[i].type);
  }
  AppTester app({.settingsFile = site.settings});
  openInfo(app);
  auto web = webView(app);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    web->loadRequest(NSURLRequest::requestWithURL(site.http.url("/c/" + std::to_string(i))));
    app.advance(1);
    EXPECT_EQ(web->title(), "Caf\xC3\xA9") << cases[i].what;
  }
}

TEST(OrvanexController, MailLinksGoToTheMailProgramAndAnchorLinksScrollThePage) {
  MakerSite site;
  serve(site.http, "/iApps/Long.htm",
        "<title>Long</title><p><a href=\"mailto:info@orvanex.com\">Mail us</a> <a href=\"#end\">Down</a></p>"
        "<div style=\"height: 3000px\"></div><h2 id=\"end\"><a href=\"Default.htm\">End</a> <a href=\"#\">Top</a></h2>"
        "<div style=\"height: 3000px\"></div>");
  AppTester app({.settingsFile = site.settings});
  openInfo(app);
  auto web = webView(app);
  web->loadRequest(NSURLRequest::requestWithURL(site.http.url("/iApps/Long.htm")));
  app.advance(1);
  ASSERT_EQ(web->title(), "Long");

  app.tap(linkCentre(app, "mailto:info@orvanex.com"));
  app.advance(1);
  EXPECT_EQ(app.openedURLs(), std::vector<std::string>{"mailto:info@orvanex.com"});
  EXPECT_TRUE(app.alert().is_null()) << app.alert();

  const double endBefore = linkTop(web, site.http.url("/iApps/Default.htm"));
  app.tap(linkCentre(app, site.http.url("/iApps/Long.htm#end")));
  app.advance(1);
  EXPECT_EQ(pageRequests(site.http, "/iApps/Long.htm"), 1);
  EXPECT_EQ(web->title(), "Long");
  EXPECT_NEAR(linkTop(web, site.http.url("/iApps/Default.htm")), 0, 30);
  EXPECT_GT(endBefore, 3000);
  EXPECT_TRUE(app.alert().is_null()) << app.alert();

  // "#" alone goes back to the top of the page, without fetching it again.
  app.tap(linkCentre(app, site.http.url("/iApps/Long.htm#")));
  app.advance(1);
  EXPECT_EQ(pageRequests(site.http, "/iApps/Long.htm"), 1);
  EXPECT_NEAR(linkTop(web, site.http.url("/iApps/Default.htm")), endBefore, 1);
}

namespace {
// A PNG of `width` x `height` grey pixels.
std::string greyPNG(int width, int height) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  gdk_pixbuf_fill(pixbuf, 0x808080ff);
  gchar* buffer = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr);
  g_object_unref(pixbuf);
  std::string bytes(buffer, size);
  g_free(buffer);
  return bytes;
}
}  // namespace

TEST(OrvanexController, APagesPicturesComeAFewAtATimeWithinTheirBudgets) {
  MakerSite site;
  // Pictures of 4,000,000 pixels each: the page's budget holds four.
  const std::string big = greyPNG(1000, 4000), small = greyPNG(2, 2);
  std::atomic<int> fetching{0}, mostAtOnce{0};
  site.http.server().Get(R"(/p/(\d+)\.png)", [&](const httplib::Request& req, httplib::Response& res) {
    const int now = ++fetching;
    for (int most = mostAtOnce; now > most && !mostAtOnce.compare_exchange_weak(most, now);) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    res.set_content(std::stoi(req.matches[1]) < 5 ? big : small, "image/png");
    --fetching;
  });
  serve(site.http, "/b.png", R"(<svg xmlns="http://www.w3.org/2000/svg" width="7000" height="7000"><rect width="10" height="10"/></svg>)",
        "image/png");
  std::string budget = "<title>Big pictures</title>";
  for (int i = 0; i < 5; ++i) budget += "<img src=\"/p/" + std::to_string(i) + ".png\"><br>";
  serve(site.http, "/big.htm", budget + "<a href=\"end.htm\">end</a>");
  serve(site.http, "/svg.htm", "<title>SVG</title><img src=\"/b.png\"><br><a href=\"end.htm\">end</a>");
  std::string many = "<title>Many</title>";
  for (int i = 5; i < 2005; ++i) many += "<img src=\"/p/" + std::to_string(i) + ".png\">";
  serve(site.http, "/many.htm", many);
  AppTester app({.settingsFile = site.settings});
  openInfo(app);
  auto web = webView(app);

  web->loadRequest(NSURLRequest::requestWithURL(site.http.url("/big.htm")));
  app.advance(2);
  ASSERT_EQ(web->title(), "Big pictures");
  EXPECT_FALSE(web->isLoading());
  // Scaled to fit the 1000 points wide page: the link below four pictures, not five.
  const double scale = 320.0 / 1016;
  EXPECT_NEAR(linkTop(web, site.http.url("/end.htm")) / scale, 4 * 4000, 200);

  // An SVG is no PNG, whatever it is called.
  web->loadRequest(NSURLRequest::requestWithURL(site.http.url("/svg.htm")));
  app.advance(1);
  ASSERT_EQ(web->title(), "SVG");
  EXPECT_LT(linkTop(web, site.http.url("/end.htm")), 40);

  web->loadRequest(NSURLRequest::requestWithURL(site.http.url("/many.htm")));
  app.advance(5);
  EXPECT_FALSE(web->isLoading());
  int fetched = 0;
  for (const auto& request : site.http.requests()) fetched += request.target.rfind("/p/", 0) == 0;
  EXPECT_EQ(fetched, 5 + 200);
  EXPECT_LE(mostAtOnce.load(), 6);
  EXPECT_TRUE(app.alert().is_null()) << app.alert();
}
