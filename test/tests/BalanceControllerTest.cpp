// The balance and straight-line tests, from the menu button to the return to the menu.
#include <gtest/gtest.h>
#include "ads/GenericAdView.h"
#include "app/MyView.h"
#include "sensors/UIAccelerometer.h"
#include "support/GoldenImage.h"
#include "tests/BalanceController.h"
#include "tests/MenuRoad.h"
#include "tests/StraightLineController.h"
#include "ui/UIImageView.h"

namespace {
const char* kBalanceIntro =
    "Balance yourself on one leg for 30 seconds while holding this device level in the palm of your hand.\n"
    "Try to keep the green crosshairs exactly covering the red crosshairs.\n\n\nPress START to begin.";
const char* kLevel = "Excellent! Now try balancing your drink on your nose, but put your iPhone/iPod down first...";

std::string result(const std::string& verdict, int score, int best) {
  return verdict + " \n\nYour score for this attempt is " + std::to_string(score) +
         ".\nYour best score overall for this session is " + std::to_string(best) +
         ".\nThe maximum possible score is 1500.";
}

std::string label(AppTester& app) {
  auto found = app.findAll(Finder::byClass("UILabel"));
  for (const auto& view : found) {
    const auto text = view->describedText();
    if (text.size() == 5 && text.rfind("00:", 0) == 0) return text;
  }
  return "";
}

// Opens the balance test, lying level, and touches START.
void startBalance(AppTester& app) {
  road::open(app, road::kBalance);
  app.tilt(0, 0, -1);
  app.tapAlertButton("START");
}

int global(AppTester& app, const char* name) { return app.session().describeGlobals()[name]; }
}  // namespace

TEST(BalanceController, HeldLevelScoresFullMarksAndReturnsToTheMenuWithItsBanner) {
  AppTester app;
  road::open(app, road::kBalance);
  EXPECT_EQ(road::topClass(app), "BalanceController");
  EXPECT_EQ(app.navigation()["screens"].back()["title"], "Balance Test");
  EXPECT_EQ(app.alert(), (nlohmann::json{{"title", ""}, {"message", kBalanceIntro}, {"buttons", {"START"}}}));
  EXPECT_EQ(app.session().describeGlobals()["isSubmit"], true);
  auto screen = road::top<BalanceController>(app);
  auto menu = std::dynamic_pointer_cast<MyView>(app.session().navigationController()->viewControllers()[0]);
  EXPECT_EQ(menu->ad()->superview(), screen->view());
  EXPECT_EQ(menu->ad()->frame(), CGRectMake(0, 367, 320, 50));
  // Nothing samples before START.
  EXPECT_EQ(UIAccelerometer::sharedAccelerometer().delegate(), nullptr);

  app.tilt(0, 0, -1);
  app.tapAlertButton("START");
  EXPECT_EQ(label(app), "00:30");
  EXPECT_NE(UIAccelerometer::sharedAccelerometer().delegate(), nullptr);
  EXPECT_EQ(UIAccelerometer::sharedAccelerometer().updateInterval(), 0.02);
  app.advance(1.5);
  EXPECT_EQ(label(app), "00:29");
  app.advance(19);
  EXPECT_EQ(label(app), "00:10");
  app.advance(1);
  EXPECT_EQ(label(app), "00:09");
  app.advance(8);
  EXPECT_TRUE(app.alert().is_null());
  app.advance(1);
  EXPECT_EQ(label(app), "00:00");
  EXPECT_EQ(app.alert(), (nlohmann::json{{"title", ""}, {"message", result(kLevel, 1500, 1500)}, {"buttons", {"OK"}}}));
  EXPECT_EQ(global(app, "balanceScore"), 1500);
  EXPECT_EQ(global(app, "combinedScore"), 1500);

  app.tapAlertButton("OK");
  app.advance(0.5);
  EXPECT_EQ(road::topClass(app), "MyView");
  EXPECT_EQ(menu->ad()->superview(), menu->view());
  EXPECT_EQ(menu->ad()->frame(), CGRectMake(0, 0, 320, 50));
  EXPECT_EQ(UIAccelerometer::sharedAccelerometer().delegate(), nullptr);
}

// A tilt held for the whole attempt on the edge of the calm square, or just past it.
TEST(BalanceController, MissesStartJustBeyondATenthOfAG) {
  struct Case {
    double x, y, z;
    int score;
  };
  const Case cases[] = {
      {0.1, 0, -1, 1500},  {-0.1, 0.1, -1, 1500}, {0.100001, 0, -1, 0},
      {0, -0.100001, -1, 0}, {0, 0, 1.4, 1500},    {0.05, -0.09, -0.9, 1500},
  };
  for (const auto& c : cases) {
    AppTester app;
    road::open(app, road::kBalance);
    app.tilt(c.x, c.y, c.z);
    app.tapAlertButton("START");
    app.advance(30.5);
    const std::string message = road::alertMessage(app);
    EXPECT_NE(message.find("Your score for this attempt is " + std::to_string(c.score) + "."), std::string::npos)
        << c.x << " " << c.y << " " << c.z << ": " << message;
    // Every sample a miss: 15 episodes, the worst verdict.
    if (c.score == 0) EXPECT_EQ(message.rfind("Dude... Call a cab.", 0), 0u) << message;
  }
}

TEST(BalanceController, ATenSecondWobbleCountsFiveEpisodesAndScoresFiveHundred) {
  AppTester app;
  startBalance(app);
  app.advance(5.01);
  app.tilt(0.3, -0.2, -1);  // 500 samples from here
  app.advance(10);
  app.tilt(0, 0, -1);
  app.advance(15);
  EXPECT_EQ(road::alertMessage(app), result("Yikes! Try sobriety 'cause clearly DRUNK ain't workin'.", 500, 500));
}

TEST(BalanceController, AJoltBeyondOneAndAHalfGEndsTheTestAtTheNextTick) {
  AppTester app;
  startBalance(app);
  app.advance(18.01);
  EXPECT_EQ(label(app), "00:12");
  app.tilt(0, 1.6, -1);  // one sample: a fail and a miss
  app.advance(0.02);
  app.tilt(0, 0, -1);
  app.advance(0.9);
  EXPECT_TRUE(app.alert().is_null());
  app.advance(0.1);
  EXPECT_EQ(label(app), "00:00");
  EXPECT_EQ(road::alertMessage(app),
            "You failed.  You know, at some point, you WILL pass out...\n\nYour score for this attempt is 1498.\n"
            "Your best score overall for this session is 1498.\nThe maximum possible score is 1500.");
  EXPECT_EQ(global(app, "balanceScore"), 1498);
}

TEST(BalanceController, ExactlyOneAndAHalfGIsNoFail) {
  AppTester app;
  startBalance(app);
  app.tilt(1.5, -1.5, 0);
  app.advance(30.5);
  EXPECT_EQ(road::alertMessage(app).rfind("Dude... Call a cab.", 0), 0u) << road::alertMessage(app);
}

TEST(BalanceController, LeavingDuringTheTestStopsItWithoutAScore) {
  AppTester app;
  startBalance(app);
  app.tilt(0.5, 0, -1);
  app.advance(5);
  road::back(app);
  EXPECT_EQ(road::topClass(app), "MyView");
  EXPECT_EQ(UIAccelerometer::sharedAccelerometer().delegate(), nullptr);
  app.advance(40);
  EXPECT_TRUE(app.alert().is_null());
  EXPECT_EQ(global(app, "balanceScore"), 0);
  EXPECT_EQ(global(app, "combinedScore"), 0);
}

TEST(BalanceController, TheTopPictureFollowsTheTiltFiveTimesASecond) {
  AppTester app;
  startBalance(app);
  auto top = app.find(Finder::byImage("BalanceTop.png"));
  ASSERT_TRUE(top);
  app.advance(0.1);
  EXPECT_EQ(top->frame(), CGRectMake(0, 0, 320, 416));
  app.tilt(0.1, 0.3, -1);
  app.advance(0.05);
  EXPECT_EQ(top->frame().origin, CGPointMake(0, 0));  // not redrawn yet
  app.advance(0.1);
  EXPECT_EQ(top->frame().origin, CGPointMake(5, -16));
  // It goes on following under the result dialog.
  app.advance(30);
  ASSERT_FALSE(app.alert().is_null());
  app.tilt(-1, 0, -1);
  app.advance(0.2);
  EXPECT_EQ(top->frame().origin, CGPointMake(-53, 0));
}

TEST(StraightLineController, RunsItsOwnTextsAndAddsItsBestToTheCombinedScore) {
  AppTester app;
  startBalance(app);
  app.advance(30.5);
  app.tapAlertButton("OK");
  app.advance(0.5);

  app.tap(road::kStraightLine);
  app.advance(0.5);
  EXPECT_EQ(road::topClass(app), "StraightLineController");
  EXPECT_EQ(app.navigation()["screens"].back()["title"], "Straight Line Test");
  EXPECT_EQ(road::alertMessage(app),
            "While holding this device level in the palm of your hand, walk 10 paces heel-to-toe in a straight line "
            "and try to keep the green crosshairs exactly covering the red crosshairs.\nYou have 30 seconds to "
            "complete the test.\n\nPress START when you are ready to begin.");
  app.tapAlertButton("START");
  // Two wobbles far enough apart to count twice.
  app.advance(3.01);
  app.tilt(0.2, 0, -1);
  app.advance(0.1);
  app.tilt(0, 0, -1);
  app.advance(5);
  app.tilt(0.2, 0, -1);
  app.advance(0.1);
  app.tilt(0, 0, -1);
  app.advance(22);
  EXPECT_EQ(road::alertMessage(app), result("Alright\u2026 Not the best but you\u2019ll pass", 1480, 1480));
  EXPECT_EQ(global(app, "straightScore"), 1480);
  EXPECT_EQ(global(app, "combinedScore"), 2980);
  app.tapAlertButton("OK");
  app.advance(0.5);
  EXPECT_EQ(road::topClass(app), "MyView");
}

TEST(StraightLineController, FailsWithItsOwnText) {
  AppTester app;
  road::open(app, road::kStraightLine);
  app.tilt(0, 0, -1);
  app.tapAlertButton("START");
  app.advance(0.51);
  app.tilt(-2, 0, -1);
  app.advance(0.02);
  app.tilt(0, 0, -1);
  app.advance(0.5);
  EXPECT_EQ(road::alertMessage(app),
            "You failed.\n\nYikes! Set down the iPhone/iPod before you fall down! \n\nYour score for this attempt is "
            "1498.\nYour best score overall for this session is 1498.\nThe maximum possible score is 1500.");
}

TEST(BalanceController, LooksLikeTheBalanceTest) {
  AppTester app;
  startBalance(app);
  app.tilt(0.15, -0.1, -1);
  app.advance(1.5);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "tests/golden/balance.png"));
}

TEST(StraightLineController, LooksLikeTheStraightLineTest) {
  AppTester app;
  road::open(app, road::kStraightLine);
  app.tilt(0, 0, -1);
  app.tapAlertButton("START");
  app.advance(2.5);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "tests/golden/straightline.png"));
}
