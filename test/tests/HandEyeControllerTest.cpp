// The hand-eye test: verdicts, touches, the clock from the first touch, the taxi and the road back.
#include <gtest/gtest.h>
#include "app/MyView.h"
#include "ads/GenericAdView.h"
#include "support/GoldenImage.h"
#include "tests/HandEyeController.h"
#include "tests/HandEyeView.h"
#include "tests/MenuRoad.h"

namespace {
// The target view lies under the status and navigation bars.
constexpr CGFloat kTop = 64;
// Far from anywhere the target can go: always a bad touch.
constexpr CGPoint kAside{5, kTop + 5};

CGPoint onTarget(AppTester& app, CGFloat dx = 0) {
  const CGPoint c = road::top<HandEyeController>(app)->targetView()->target();
  return CGPointMake(c.x + dx, c.y + kTop);
}

void openHandEye(AppTester& app) {
  road::open(app, road::kHandEye);
  app.tapAlertButton("START");
}

// `good` touches on the target and `bad` ones aside, all at once, then the 20 seconds.
void play(AppTester& app, int good, int bad) {
  for (int i = 0; i < good; ++i) app.tap(onTarget(app));
  for (int i = 0; i < bad; ++i) app.tap(kAside);
  app.advance(20.5);
}

std::string result(const std::string& verdict, int good, int bad, int score, int best) {
  return verdict + "\n\nYou got " + std::to_string(good) + " good touches and " + std::to_string(bad) +
         " bad touches.  Your score for this attempt is " + std::to_string(score) +
         ".  The highest score for all your attempts is " + std::to_string(best) + ".";
}

const char* kLittleCircle =
    "You failed.\nYou do understand it's the little circle in the middle of the screen you're trying to hit, right...? ";
const char* kStartAgain =
    "Whoa! You failed.\n\nOkay, let's start again from the beginning. Your finger is that long straight thing at the "
    "end of your hand...";
const char* kTaxi =
    "Whoa! You failed, you got a bad score, a really bad score.\n\nDude... Call a cab. Better yet, call two in case "
    "the first one gets lost!";
const char* kLayDown = "You failed, you should probably lay down and sleep it off.";
const char* kYikes = "You failed.\n\nYikes! Set down the iPhone/iPod before you fall down...";
const char* kVideoGames = "You got an excellent score, you must play too many video games.";
const char* kPassing = "You got a passing score, but we are not sure you should be driving.";
const char* kPassed = "You passed.\n\nAre you SURE you\u2019ve been drinking?";
const char* kExcellent = "Excellent! If you've been drinking, stop now, you're wasting your money.";
}  // namespace

TEST(HandEyeView, VerdictsFollowTheCountAndTheRatioOfGoodToBadTouches) {
  struct Case {
    int good, bad;
    const char* verdict;
    bool taxi;
  };
  const Case cases[] = {
      {0, 0, kLittleCircle, false},   {10, 0, kLittleCircle, false}, {2, 8, kLittleCircle, false},
      {0, 11, kStartAgain, false},    {3, 8, kTaxi, true},           {6, 12, kLayDown, false},
      {6, 11, kLayDown, false},       {10, 7, kYikes, false},        {15, 10, kPassing, false},
      {20, 5, kPassed, false},        {25, 5, kExcellent, false},    {120, 15, kExcellent, false},
      {110, 10, kExcellent, false},   {121, 0, kVideoGames, false},  {50, 0, kExcellent, false},
      {130, 16, kVideoGames, false},  {100, 100, kYikes, false},
  };
  for (const auto& c : cases) {
    bool taxi = true;
    EXPECT_STREQ(HandEyeView::verdict(c.good, c.bad, &taxi), c.verdict) << c.good << " good, " << c.bad << " bad";
    EXPECT_EQ(taxi, c.taxi) << c.good << " good, " << c.bad << " bad";
  }
}

TEST(HandEyeController, OneAttemptFromTheMenuAndBack) {
  AppTester app;
  road::open(app, road::kHandEye);
  EXPECT_EQ(road::topClass(app), "HandEyeController");
  EXPECT_EQ(app.navigation()["screens"].back()["title"], "Hand Eye");
  EXPECT_EQ(road::alertMessage(app),
            "Try to touch the blue dot in the center of the target as many times as you can in 20 seconds.\n"
            "The timer will start after your first touch.\n\nPress START to begin.");
  auto menu = std::dynamic_pointer_cast<MyView>(app.session().navigationController()->viewControllers()[0]);
  // No banner on this screen.
  EXPECT_EQ(menu->ad()->superview(), menu->view());
  app.tapAlertButton("START");
  auto view = road::top<HandEyeController>(app)->targetView();
  EXPECT_TRUE(app.exists(Finder::byText("Seconds remaining:")));

  // Nothing moves before the first touch.
  app.advance(3);
  EXPECT_EQ(view->target(), CGPointMake(160, 170));
  EXPECT_TRUE(app.exists(Finder::byText("20")));
  app.tap(onTarget(app));
  EXPECT_EQ(view->goodTouches(), 1);
  // Before its first bounce the target drifts right and down, 20 points a second.
  app.advance(0.42);  // ten ticks
  EXPECT_NEAR(view->target().x, 168, 0.01);
  EXPECT_NEAR(view->target().y, 178, 0.01);
  app.advance(0.78);
  EXPECT_TRUE(app.exists(Finder::byText("19")));
  for (int i = 0; i < 11; ++i) app.tap(onTarget(app));
  app.advance(18.7);
  EXPECT_TRUE(app.alert().is_null());
  EXPECT_TRUE(app.exists(Finder::byText("1")));
  app.advance(0.2);
  EXPECT_TRUE(app.exists(Finder::byText("0")));
  EXPECT_EQ(road::alertMessage(app), result(kExcellent, 12, 0, 12, 12));
  EXPECT_EQ(app.alert()["buttons"], nlohmann::json({"CONTINUE"}));
  EXPECT_EQ(app.session().describeGlobals()["handScore"], 12);
  EXPECT_EQ(app.session().describeGlobals()["combinedScore"], 12);

  // The picture freezes and touches no longer count.
  const CGPoint frozen = view->target();
  app.advance(1);
  EXPECT_EQ(view->target(), frozen);
  app.tapAlertButton("CONTINUE");
  app.advance(0.5);
  EXPECT_EQ(road::topClass(app), "MyView");
  EXPECT_EQ(menu->ad()->frame(), CGRectMake(0, 0, 320, 50));
}

TEST(HandEyeController, TheGoodRadiusUsesTheTruncatedDistance) {
  AppTester app;
  openHandEye(app);
  auto view = road::top<HandEyeController>(app)->targetView();
  app.tap(onTarget(app, 23));  // plus + 20 away: bad
  app.tap(onTarget(app, 22.99f));  // 22 after truncation: good
  EXPECT_EQ(view->badTouches(), 1);
  EXPECT_EQ(view->goodTouches(), 1);
  // One second later the margin has grown by one.
  app.advance(1.01);
  app.tap(onTarget(app, 23.5f));
  EXPECT_EQ(view->goodTouches(), 2);
  EXPECT_EQ(HandEyeView::distanceBetweenPoints(CGPointMake(0, 0), CGPointMake(3, 4)), 5);
  EXPECT_EQ(HandEyeView::distanceBetweenPoints(CGPointMake(1, 1), CGPointMake(-2.5f, 1)), 3);
}

TEST(HandEyeController, ANegativeFirstAttemptShowsZeroAndALaterOneShowsItself) {
  AppTester app;
  openHandEye(app);
  play(app, 0, 11);
  EXPECT_EQ(road::alertMessage(app), result(kStartAgain, 0, 11, 0, 0));
  EXPECT_EQ(app.session().describeGlobals()["handScore"], 0);
  app.tapAlertButton("CONTINUE");
  app.advance(0.5);

  app.tap(road::kHandEye);
  app.advance(0.5);
  app.tapAlertButton("START");
  play(app, 40, 0);
  EXPECT_EQ(app.session().describeGlobals()["handScore"], 40);
  app.tapAlertButton("CONTINUE");
  app.advance(0.5);

  app.tap(road::kHandEye);
  app.advance(0.5);
  app.tapAlertButton("START");
  play(app, 0, 11);
  EXPECT_EQ(road::alertMessage(app), result(kStartAgain, 0, 11, -11, 40));
  EXPECT_EQ(app.session().describeGlobals()["handScore"], 40);
  EXPECT_EQ(app.session().describeGlobals()["combinedScore"], 40);
}

TEST(HandEyeController, TheTaxiDrivesAcrossForTheTaxiVerdict) {
  AppTester app;
  openHandEye(app);
  play(app, 3, 8);
  EXPECT_EQ(road::alertMessage(app), result(kTaxi, 3, 8, 0, 0));
  auto taxi = app.find(Finder::byImage("Taxi.png"));
  ASSERT_TRUE(taxi);
  const CGFloat x = taxi->frame().origin.x;
  EXPECT_LT(x, 320);
  EXPECT_EQ(taxi->frame().origin.y, 360);
  // 4 points every 0.05 s until it is out of sight at -120.
  app.advance(1);
  EXPECT_NEAR(taxi->frame().origin.x, x - 80, 4.01);
  app.advance(10);
  EXPECT_EQ(taxi->frame(), CGRectMake(-120, 360, 118, 60));
}

TEST(HandEyeController, LeavingDuringTheTestStopsItWithoutAScore) {
  AppTester app;
  openHandEye(app);
  auto view = road::top<HandEyeController>(app)->targetView();
  app.tap(onTarget(app));
  app.advance(5);
  road::back(app);
  EXPECT_EQ(road::topClass(app), "MyView");
  EXPECT_TRUE(view->isOver());
  const CGPoint stopped = view->target();
  app.advance(30);
  EXPECT_EQ(view->target(), stopped);
  EXPECT_TRUE(app.alert().is_null());
  EXPECT_EQ(app.session().describeGlobals()["handScore"], 0);
}

TEST(HandEyeController, TheTargetStaysNearTheNarrowingFrame) {
  AppTester app({.seed = 7});
  openHandEye(app);
  auto view = road::top<HandEyeController>(app)->targetView();
  app.tap(kAside);
  for (int tick = 0; tick < 500; ++tick) {
    app.advance(0.04);
    const CGPoint p = view->target();
    // A bounce happens one step past the frame, and a step is at most 0.8 x 20 points.
    ASSERT_GT(p.x, 63 - 17) << tick;
    ASSERT_LT(p.x, 257 + 17) << tick;
    ASSERT_GT(p.y, 63 - 17) << tick;
    ASSERT_LT(p.y, 347 + 17) << tick;
  }
}

TEST(HandEyeController, LooksLikeTheHandEyeTest) {
  AppTester app;
  openHandEye(app);
  app.tap(onTarget(app, 30));
  app.advance(0.05);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "tests/golden/handeye.png"));
}
