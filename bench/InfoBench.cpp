// The info screen's page from a loopback server to the first frame that shows it, one frame of the
// screen with the page shown, one frame of the tell-a-friend list while it scrolls, and the address
// book's reading and sorting.
#include <benchmark/benchmark.h>
#include <fstream>
#include <iterator>
#include "BenchLaunch.h"
#include "app/OrvanexController.h"
#include "app/TellAFriend.h"
#include "foundation/Settings.h"
#include "graphics/FrameBuffer.h"
#include "host/AppSession.h"
#include "services/ABAddressBook.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "ui/UINavigationController.h"
#include "ui/UITableView.h"
#include "ui/UIWebView.h"
#include "ui/UIWindow.h"

namespace {
// About 50 KB of headings, paragraphs and links with 20 pictures.
std::string page() {
  std::string html = "<html><head><title>Bench</title></head><body><h1>Orvanex</h1>";
  const std::string words = "Kvorra tells you how you are doing tonight with eight quick tests and two games. ";
  for (int i = 0; i < 20; ++i) {
    html += "<h2>Section " + std::to_string(i) + "</h2><p><img src=\"/p/" + std::to_string(i) +
            ".png\" width=\"48\" height=\"24\">";
    for (int j = 0; j < 28; ++j) html += words;
    html += "<a href=\"/more" + std::to_string(i) + ".htm\">More</a></p>";
  }
  return html + "</body></html>";
}

struct Site {
  TestHttpServer http;
  TempDir dir;
  LaunchOptions launch;

  Site() {
    std::ifstream png(std::string(KVORRA_BUNDLE_DIR) + "/brightblue.png", std::ios::binary);
    std::string picture((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    const std::string html = page();
    http.server().Get("/iApps/Default.htm", [html](const httplib::Request&, httplib::Response& res) {
      res.set_content(html, "text/html");
    });
    http.server().Get(R"(/p/\d+\.png)", [picture](const httplib::Request&, httplib::Response& res) {
      res.set_content(picture, "image/png");
    });
    http.start();
    std::ofstream(dir.file("settings.toml")) << "[info]\nwebHost = \"" << http.hostAndPort() << "\"\n";
    launch = benchLaunchOptions(dir.path());
    launch.settingsFile = dir.file("settings.toml");
  }
};

std::shared_ptr<UIWebView> findWebView(const UIView& view) {
  for (const auto& child : view.subviews()) {
    if (auto web = std::dynamic_pointer_cast<UIWebView>(child)) return web;
    if (auto found = findWebView(*child)) return found;
  }
  return nullptr;
}

// The launched application on its menu, ready for the info screen.
void launchToMenu(AppSession& session) {
  session.launch();
  session.tapAlertButton("START");
  session.advance(6);
}

void BM_InfoPageLoadToFirstFrame(benchmark::State& state) {
  Site site;
  for (auto _ : state) {
    state.PauseTiming();
    AppSession session(site.launch);
    launchToMenu(session);
    state.ResumeTiming();

    session.navigationController()->pushViewController(OrvanexController::init(), false);
    auto web = findWebView(session.window());
    while (web && web->isLoading()) session.advance(0.01);
    benchmark::DoNotOptimize(session.compose().data());

    state.PauseTiming();
    if (!web || web->title() != "Bench" || web->links().size() != 20) state.SkipWithError("the page is not shown");
    session.terminate();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InfoPageLoadToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_InfoScreenFrameWithPage(benchmark::State& state) {
  Site site;
  AppSession session(site.launch);
  launchToMenu(session);
  session.navigationController()->pushViewController(OrvanexController::init(), false);
  auto web = findWebView(session.window());
  while (web && web->isLoading()) session.advance(0.01);
  session.advance(1);
  if (!web || web->title() != "Bench") state.SkipWithError("the page is not shown");
  for (auto _ : state) benchmark::DoNotOptimize(session.compose(static_cast<int>(state.range(0))).data());
  session.terminate();
}
BENCHMARK(BM_InfoScreenFrameWithPage)->Apply(atBothScales)->Unit(benchmark::kMicrosecond);

std::shared_ptr<UITableView> findTable(const UIView& view) {
  for (const auto& child : view.subviews()) {
    if (auto table = std::dynamic_pointer_cast<UITableView>(child)) return table;
    if (auto found = findTable(*child)) return found;
  }
  return nullptr;
}

// One frame of the tell-a-friend list of 500 people while it scrolls by 7 points a frame.
void BM_TellAFriendFrameWhileScrolling(benchmark::State& state) {
  Site site;
  std::string cards;
  for (int i = 0; i < 500; ++i) {
    cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Last" + std::to_string(i) + ";First" + std::to_string(i) +
             ";;;\r\nEMAIL:p" + std::to_string(i) + "@example.com\r\nEND:VCARD\r\n";
  }
  std::ofstream(site.dir.file("contacts.vcf"), std::ios::binary) << cards;
  std::ofstream(site.dir.file("settings.toml"), std::ios::app)
      << "[contacts]\nfile = \"" << site.dir.file("contacts.vcf") << "\"\n";
  AppSession session(site.launch);
  launchToMenu(session);
  session.navigationController()->pushViewController(TellAFriend::init(), false);
  session.advance(1);
  auto table = findTable(session.window());
  if (!table || table->numberOfRowsInSection(0) != 500) state.SkipWithError("the list is not shown");
  const CGFloat end = table ? table->contentSize().height - table->bounds().size.height : 0;
  CGFloat offset = 0;
  for (auto _ : state) {
    offset = offset + 7 > end ? 0 : offset + 7;
    table->setContentOffset(CGPointMake(0, offset));
    benchmark::DoNotOptimize(session.compose(static_cast<int>(state.range(0))).data());
  }
  session.terminate();
}
BENCHMARK(BM_TellAFriendFrameWhileScrolling)->Apply(atBothScales)->Unit(benchmark::kMicrosecond);

void BM_AddressBookReadAndSort5000Cards(benchmark::State& state) {
  TempDir dir;
  std::string cards;
  for (int i = 0; i < 5000; ++i) {
    cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:First" + std::to_string(i * 7919 % 5000) + " Last" + std::to_string(i) +
             "\r\nN:Last" + std::to_string(i) + ";First" + std::to_string(i * 7919 % 5000) +
             ";;;\r\nEMAIL;TYPE=HOME:person" + std::to_string(i) + "@example.com\r\nTEL:+1 555 0100\r\nEND:VCARD\r\n";
  }
  std::ofstream(dir.file("contacts.vcf"), std::ios::binary) << cards;
  Settings::shared().set("contacts.file", dir.file("contacts.vcf"));
  for (auto _ : state) {
    auto book = ABAddressBookCreate();
    auto people = book ? ABAddressBookCopyArrayOfAllPeople(*book) : std::nullopt;
    if (!people || people->size() != 5000) {
      state.SkipWithError("the cards were not read");
      break;
    }
    ABPersonSortPeopleByName(*people, ABPersonGetSortOrdering());
    benchmark::DoNotOptimize(people->front());
  }
  Settings::shared().set("contacts.file", "");
}
BENCHMARK(BM_AddressBookReadAndSort5000Cards)->Unit(benchmark::kMillisecond);
}  // namespace
