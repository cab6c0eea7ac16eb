#include <gtest/gtest.h>
#include <filesystem>
#include "app/KvorraAppDelegate.h"
#include "app/MyView.h"
#include "ads/GenericAdView.h"
#include "harness/AppTester.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "ui/UIApplication.h"
#include "ui/UIView.h"

namespace {
std::shared_ptr<KvorraAppDelegate> appDelegate() {
  return std::static_pointer_cast<KvorraAppDelegate>(UIApplication::sharedApplication().delegate());
}

// A screen that borrows the banner, as the test screens do.
class BorrowingScreen : public UIViewController {
 public:
  void viewWillAppear(bool) override {
    auto banner = appDelegate()->contentView()->ad();
    banner->setFrame(CGRectMake(0, 367, 320, 50));
    view()->addSubview(banner);
  }
};
}  // namespace

TEST(MyView, ShowsTheContestPictureOncePerInstallationBeforeItsEndDate) {
  TempDir home;
  {
    AppTester app({.date = "2010-09-16T23:59:00", .home = home.path()});
    app.launch();
    app.tapAlertButton("START");
    EXPECT_TRUE(app.exists(Finder::byImage("contest1.png")));
    EXPECT_TRUE(std::filesystem::exists(app.documentsPath("contest1.dat")));
    // The picture covers the menu: a tap on a test button does nothing.
    app.tap(CGPointMake(80, 64 + 162));
    EXPECT_EQ(app.session().describeGlobals()["isSubmit"], false);
    app.tap(Finder::byText("OK"));
    EXPECT_FALSE(app.exists(Finder::byImage("contest1.png")));
  }
  AppTester again({.date = "2010-09-16T23:59:00", .home = home.path()});
  again.launch();
  EXPECT_FALSE(again.exists(Finder::byImage("contest1.png")));
}

TEST(MyView, NoContestPictureAfterItsEndDate) {
  AppTester app({.date = "2010-09-17T00:00:01"});
  app.launch();
  EXPECT_FALSE(app.exists(Finder::byImage("contest1.png")));
  EXPECT_FALSE(std::filesystem::exists(app.documentsPath("contest1.dat")));
}

TEST(MyView, TakesTheBannerBackWhenItReappears) {
  AppTester app;
  app.launch();
  app.tapAlertButton("START");
  auto menu = appDelegate()->contentView();
  appDelegate()->navigationController()->pushViewController(std::make_shared<BorrowingScreen>(), true);
  app.advance(1);
  EXPECT_EQ(menu->ad()->frame().origin.y, 367);
  EXPECT_NE(menu->ad()->superview(), menu->view());

  appDelegate()->navigationController()->popViewControllerAnimated(true);
  app.advance(1);
  EXPECT_EQ(menu->ad()->frame(), CGRectMake(0, 0, 320, 50));
  EXPECT_EQ(menu->ad()->superview(), menu->view());
  EXPECT_EQ(menu->view()->subviews().back(), menu->ad());
}

TEST(MyView, LeavesTheBannerUnderTheContestPicture) {
  AppTester app({.date = "2010-01-01T12:00:00"});
  app.launch();
  app.tapAlertButton("START");
  auto menu = appDelegate()->contentView();
  appDelegate()->navigationController()->pushViewController(std::make_shared<BorrowingScreen>(), false);
  appDelegate()->navigationController()->popViewControllerAnimated(false);
  app.advance(1);
  EXPECT_EQ(menu->ad()->frame().origin.y, 367);
  EXPECT_TRUE(app.exists(Finder::byImage("contest1.png")));
}

TEST(MyView, ReloadingTheViewMakesNothingTwice) {
  AppTester app;
  app.launch();
  auto menu = appDelegate()->contentView();
  auto view = menu->view();
  const auto count = view->subviews().size();
  menu->loadView();
  EXPECT_EQ(menu->view(), view);
  EXPECT_EQ(view->subviews().size(), count);
}

TEST(MyView, LooksLikeTheMenu) {
  AppTester app;
  app.launch();
  app.advance(0.5);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "app/golden/disclaimer.png"));
  app.tapAlertButton("START");
  app.advance(5.5);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "app/golden/menu.png"));
}
