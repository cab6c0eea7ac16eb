#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "ads/GenericAdView.h"
#include "harness/AppTester.h"
#include "support/TempDir.h"
#include "ui/UIButton.h"

namespace {
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::shared_ptr<GenericAdView> banner(AppTester& app) {
  return std::static_pointer_cast<GenericAdView>(app.find(Finder::byClass("GenericAdView")));
}
}  // namespace

TEST(GenericAdView, RotatesTheHouseAdsEvery27SecondsAndRemembersTheLastOne) {
  TempDir home;
  {
    AppTester app({.home = home.path()});
    app.launch();
    EXPECT_EQ(readBytes(app.documentsPath("oxadopt.dat")), std::string("\0\0", 2));
    EXPECT_TRUE(app.exists(Finder::byImage("housead1.png")));
    app.advance(26.9);
    EXPECT_TRUE(app.exists(Finder::byImage("housead1.png")));
    app.advance(0.1);
    EXPECT_TRUE(app.exists(Finder::byImage("housead2.png")));
    app.advance(27);
    EXPECT_EQ(banner(app)->adNbr, 2);
    app.terminate();
    EXPECT_EQ(readBytes(app.documentsPath("oxadopt.dat")), std::string("\2\0", 2));
  }
  // The third was shown last: the next launch wraps round to the first.
  AppTester again({.home = home.path()});
  again.launch();
  EXPECT_EQ(banner(again)->adNbr, 0);
}

TEST(GenericAdView, IndexFileEdgeCases) {
  struct Case {
    std::string stored;
    int firstShown;
    std::string savedAfter;  // the file after one launch that shows only its first ad
  };
  const Case cases[] = {
      {std::string("\1\0", 2), 2, std::string("\2\0", 2)},
      {std::string("\1", 1), 2, std::string("\2\0", 2)},                // short: one byte is enough
      {std::string("\0\0\7\7", 4), 1, std::string("\1\0\7\7", 4)},      // long: the extra bytes stay
      {std::string("\3\0", 2), 0, std::string("\0\0", 2)},              // equal to the count: wraps
      {std::string("\x09\0", 2), 0, std::string("\0\0", 2)},            // beyond the count: first
      {std::string(), 0, std::string("\0\0", 2)},                       // empty: first
  };
  for (const auto& c : cases) {
    TempDir home;
    writeBytes(home.path() + "/Documents/oxadopt.dat", c.stored);
    AppTester app({.home = home.path()});
    app.launch();
    EXPECT_EQ(banner(app)->adNbr, c.firstShown) << testing::PrintToString(c.stored);
    app.terminate();
    EXPECT_EQ(readBytes(app.documentsPath("oxadopt.dat")), c.savedAfter) << testing::PrintToString(c.stored);
  }
}

TEST(GenericAdView, PlacesThePictureByItsWidthAndOpensItsLink) {
  AppTester app;
  app.launch();
  app.tapAlertButton("START");
  auto ad = app.find(Finder::byImage("housead1.png"));
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->frame(), CGRectMake(10, 0, 300, 50));
  app.tap(Finder::byImage("housead1.png"));
  ASSERT_EQ(app.openedURLs().size(), 1u);
  EXPECT_EQ(app.openedURLs()[0], "https://www.orvanex.com/apps/pocket-bartender");

  app.advance(54);  // the third house ad is 320 wide
  auto wide = app.find(Finder::byImage("housead3.png"));
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->frame().origin.x, 0);
}

TEST(GenericAdView, ANetworkAdEndsTheHouseAdsForTheRun) {
  AppTester app;
  app.launch();
  auto view = banner(app);
  view->ourDidReceiveAd();
  EXPECT_FALSE(app.exists(Finder::byImage("housead1.png")));
  app.advance(60);
  EXPECT_EQ(view->adNbr, 0);
  EXPECT_TRUE(view->subviews().empty());
  view->ourDidReceiveAd();  // a second network ad changes nothing
  app.terminate();
  EXPECT_EQ(std::filesystem::file_size(app.documentsPath("oxadopt.dat")), 2u);
}
