#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include "app/TellAFriend.h"
#include "foundation/URLOpener.h"
#include "harness/AppTester.h"
#include "support/FakeXdgOpen.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "ui/UIAlertView.h"

namespace {
// The application with an address book file and a store link of our own.
struct Friends {
  TempDir dir;
  std::string settings;

  explicit Friends(const std::string& vcards, const std::string& sortBy = "first",
                   const std::string& storeLink = "http://store.example/buy?id=1&x=a+b") {
    std::ofstream(dir.file("contacts.vcf"), std::ios::binary) << vcards;
    settings = dir.file("settings.toml");
    std::ofstream(settings) << "[contacts]\nfile = \"" << dir.file("contacts.vcf") << "\"\nsortBy = \"" << sortBy
                            << "\"\n[tellafriend]\nstoreLink = \"" << storeLink << "\"\n";
  }
};

std::string card(const std::string& n, const std::vector<std::string>& emails = {}) {
  std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + n + "\r\n";
  for (const auto& e : emails) text += "EMAIL:" + e + "\r\n";
  return text + "END:VCARD\r\n";
}

std::shared_ptr<TellAFriend> open(AppTester& app) {
  app.launch();
  app.tapAlertButton("START");
  auto screen = std::static_pointer_cast<TellAFriend>(app.open("TellAFriend"));
  app.advance(1);
  return screen;
}

std::shared_ptr<UITableView> table(AppTester& app) {
  return std::static_pointer_cast<UITableView>(app.find(Finder::byClass("UITableView")));
}

// The rows in view, top to bottom, with their accessory.
std::vector<std::string> rows(AppTester& app) {
  std::vector<std::string> out;
  for (const auto& cell : table(app)->visibleCells()) {
    EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
    out.push_back(cell->describedText());
  }
  return out;
}

// Taps the row's cell as a finger would.
void tapRow(AppTester& app, int row) {
  auto cell = table(app)->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(row, 0));
  ASSERT_TRUE(cell) << "row " << row << " is not in view";
  app.tap(cell->convertPointToWindow(CGPointMake(150, 22)));
  app.advance(0.5);
}
}  // namespace

TEST(TellAFriend, ListsTheThreeNameFormsInBothSortOrders) {
  const std::string book = card("Zimmer;Anna;;;") + card("Baker;;;;") + card(";Carl;;;") + card(";;;;");
  {
    Friends friends(book);
    AppTester app({.settingsFile = friends.settings});
    EXPECT_EQ(open(app)->title(), "Email A Friend");
    EXPECT_EQ(rows(app), (std::vector<std::string>{" ", " Baker", "Anna Zimmer", "Carl "}));
    EXPECT_TRUE(app.alert().is_null());
  }
  Friends friends(book, "last");
  AppTester app({.settingsFile = friends.settings});
  open(app);
  EXPECT_EQ(rows(app), (std::vector<std::string>{" ", "Carl ", " Baker", "Anna Zimmer"}));
}

TEST(TellAFriend, AnEmptyAddressBookShowsNoDialog) {
  Friends friends("");
  AppTester app({.settingsFile = friends.settings});
  open(app);
  EXPECT_TRUE(rows(app).empty());
  EXPECT_TRUE(app.alert().is_null()) << app.alert();
}

TEST(TellAFriend, BrokenAddressBooksGiveTheirDialogs) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {std::string("\x89PNG\r\n\x1a\n\0\0\0binary", 16), "Unable to access address book"},
      {"BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann", "Unable to access contacts"},
  };
  for (const auto& [text, message] : cases) {
    Friends friends(text);
    AppTester app({.settingsFile = friends.settings});
    open(app);
    EXPECT_TRUE(rows(app).empty());
    EXPECT_EQ(app.alert(), (nlohmann::json{{"title", "Error"}, {"message", message}, {"buttons", {"OK"}}}));
  }
}

TEST(TellAFriend, TheMailLinkGoesToTheFirstAddressWithSubjectAndBodyEscaped) {
  Friends friends(card("Lee;Ann;;;", {"ann@home.example", "ann@work.example"}) + card("Moe;Bo;;;"));
  AppTester app({.settingsFile = friends.settings});
  open(app);
  const std::string escaped =
      "?subject=Great%20New%20iPhone%20Application&body=I%20found%20a%20great%20iPhone%20application%20called%20"
      "Kvorra%20that%20I%20wanted%20to%20let%20you%20know%20about.%0A%0A%3CA%20HREF%3D%22http%3A%2F%2Fstore.example%2F"
      "buy%3Fid%3D1%26x%3Da%2Bb%22%3EClick%20here%20to%20check%20it%20out%21%3C%2FA%3E";
  for (int row = 0; row < 2; ++row) tapRow(app, row);
  EXPECT_TRUE(table(app)->indexPathForSelectedRow() == NSIndexPath::indexPathForRowInSection(1, 0));
  EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"mailto:ann@home.example" + escaped, "mailto:" + escaped}));
  EXPECT_TRUE(app.alert().is_null());
}

TEST(TellAFriend, EveryAddressAndStoreLinkMakesOneValidMailLink) {
  // Whatever the address or the store link holds, the link names one recipient and its fields end
  // where they should: only unreserved characters and "@" stay as they are.
  const std::vector<std::pair<std::string, std::string>> addresses = {
      {"ed@example.com?cc=all@example.com&x#y", "ed@example.com%3Fcc%3Dall@example.com%26x%23y"},
      {"percy%41@example.com", "percy%2541@example.com"},
      {"a@example.com\\,b@example.org", "a@example.com%2Cb@example.org"},
      {"\"two words\"@example.com", "%22two%20words%22@example.com"},
  };
  std::string book;
  for (const auto& [address, _] : addresses) book += card("Row;" + std::to_string(book.size() + 100) + ";;;", {address});
  Friends friends(book, "first", "http://store.example/app#top");
  AppTester app({.settingsFile = friends.settings});
  open(app);
  for (int row = 0; row < static_cast<int>(addresses.size()); ++row) tapRow(app, row);
  const auto links = app.openedURLs();
  ASSERT_EQ(links.size(), addresses.size());
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    const std::string& link = links[i];
    EXPECT_EQ(link.substr(0, link.find('?')), "mailto:" + addresses[i].second) << addresses[i].first;
    EXPECT_NE(link.find("HREF%3D%22http%3A%2F%2Fstore.example%2Fapp%23top%22%3EClick"), std::string::npos) << link;
    EXPECT_EQ(link.find('#'), std::string::npos) << link;
  }
}

TEST(TellAFriend, AnUnknownSortOrderIsSaidOnceAndSortsByFirstName) {
  Friends friends(card("Zimmer;Anna;;;") + card("Baker;Zoe;;;"), "Last");
  AppTester app({.settingsFile = friends.settings});
  open(app);
  EXPECT_EQ(rows(app), (std::vector<std::string>{"Anna Zimmer", "Zoe Baker"}));
  app.open("TellAFriend");
  app.advance(1);
  const std::string line = "contacts.sortBy \"Last\" is not \"first\" or \"last\": sorting by first name";
  EXPECT_EQ(std::count(app.console().begin(), app.console().end(), line), 1) << app.describeScreen();
}

TEST(TellAFriend, ARefusedMailLinkGivesItsDialog) {
  Friends friends(card("Lee;Ann;;;", {"ann@example.com"}));
  AppTester app({.settingsFile = friends.settings});
  open(app);
  app.setURLOpenerRefuses(true);
  tapRow(app, 0);
  EXPECT_EQ(app.alert(),
            (nlohmann::json{{"title", "Error"}, {"message", "Unable to start mail application"}, {"buttons", {"OK"}}}));
}

// The desktop's opener: xdg-open exits 3 when there is no mail program.
TEST(TellAFriend, NoMailProgramOnTheDesktopGivesItsDialog) {
  Friends friends(card("Lee;Ann;;;", {"ann@example.com"}));
  AppTester app({.settingsFile = friends.settings});
  open(app);
  FakeXdgOpen xdgOpen("exit 3");
  URLOpener::setHandler(nullptr);
  tapRow(app, 0);
  EXPECT_EQ(app.alert(),
            (nlohmann::json{{"title", "Error"}, {"message", "Unable to start mail application"}, {"buttons", {"OK"}}}));
}

TEST(TellAFriend, GoldenList) {
  std::string book;
  for (const char* n : {"Lee;Ann;;;", "Moe;Bo;;;", "Zimmer;Anna;;;", "Baker;;;;", ";Carl;;;", "Stone;Dee;;;"}) book += card(n, {"x@example.com"});
  Friends friends(book);
  AppTester app({.settingsFile = friends.settings});
  open(app);
  tapRow(app, 2);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "app/golden/tellafriend.png"));
}
