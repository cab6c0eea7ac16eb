// The stacking game in the whole application: the rules, turns and tilt, bonuses and the scroll,
// falls and the game's end, the best since launch, leaving at any moment, and the whole road.
#include <gtest/gtest.h>
#include "ads/GenericAdView.h"
#include "app/KvorraAppDelegate.h"
#include "app/MyView.h"
#include "app/ScoreState.h"
#include "games/VerorEZ.h"
#include "harness/AppTester.h"
#include "sensors/UIAccelerometer.h"
#include "support/GoldenImage.h"
#include "tests/MenuRoad.h"
#include "ui/UIApplication.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILabel.h"

namespace {
constexpr CGPoint kStackButton{79, 406};

const char* const kRules =
    "Stack the falling objects on the can. Control the can by tilting the device.\n"
    "You get points for each object you stack but you lose points if you miss any objects.\n"
    "A round ends when the stack falls. You have three rounds to stack the objects and your score is the sum of "
    "the scores of each of the three rounds.\n"
    "Press START to begin.";

std::string gameOver(int score, int best) {
  return "Game Over. You're Drunk! You’re cut off. Your current score is " + std::to_string(score) +
         " for this session & highest score for overall session is " + std::to_string(best) + ".";
}

std::shared_ptr<MyView> menu() {
  return std::static_pointer_cast<KvorraAppDelegate>(UIApplication::sharedApplication().delegate())->contentView();
}

class Stacking : public ::testing::Test {
 protected:
  void SetUp() override {
    road::open(app, kStackButton);
    screen = road::top<VerorEZ>(app);
    ASSERT_TRUE(screen);
  }
  // "START", and a moment for the base can to settle on the floor.
  void startTurn() {
    app.tapAlertButton("START");
    app.advance(0.5);
  }
  // Knocks the base can sideways: the next tick counts one object fewer, and the stack falls.
  void knock() {
    screen->canStack[0].body->setVelocity(CGPointMake(30, 0));
    app.advance(0.05);
  }
  // Falls after which the next turn has started and settled.
  void fallAndWait() {
    knock();
    app.advance(5.0 + 0.5);
  }
  // Bonuses are paid for directly; play stands still.
  void freeze() { UIAccelerometer::sharedAccelerometer().setDelegate(nullptr); }
  float floorX() const { return screen->floorBody->position().x; }
  UIAccelerometerDelegate* accelerometerDelegate() const {
    return UIAccelerometer::sharedAccelerometer().delegate().get();
  }

  AppTester app;
  std::shared_ptr<VerorEZ> screen;
};
}  // namespace

TEST_F(Stacking, OpensWithItsRulesUnderTheBannerAndStartsOnStart) {
  EXPECT_EQ(app.navigation()["screens"].back()["title"], "Stack'em");
  EXPECT_EQ(road::alertMessage(app), kRules);
  EXPECT_EQ(app.alert()["buttons"], nlohmann::json::array({"START"}));
  auto banner = menu()->ad();
  EXPECT_EQ(banner->superview(), screen->view());
  EXPECT_EQ(screen->view()->subviews().back(), banner);
  EXPECT_EQ(banner->frame().origin, CGPointMake(0, 0));
  EXPECT_EQ(app.session().describeGlobals()["isSubmit"], true);

  // Nothing falls before "START".
  app.advance(3);
  EXPECT_EQ(accelerometerDelegate(), nullptr);
  EXPECT_EQ(screen->canCounter, 1);
  EXPECT_EQ(screen->running, 0);

  app.tapAlertButton("START");
  EXPECT_EQ(accelerometerDelegate(), static_cast<UIAccelerometerDelegate*>(screen.get()));
  EXPECT_DOUBLE_EQ(UIAccelerometer::sharedAccelerometer().updateInterval(), 0.025);
  app.advance(1.49);
  EXPECT_EQ(screen->canCounter, 1);
  app.advance(0.02);  // the 60th sample
  EXPECT_EQ(screen->running, 60);
  EXPECT_EQ(screen->canCounter, 2);
  EXPECT_EQ(screen->canStack[1].body->position().y, 530);
}

TEST_F(Stacking, TiltSlidesTheFloorAndTheCountedStackWithinItsBounds) {
  startTurn();
  ASSERT_GE(screen->prevStackCount, 1);
  const struct {
    double tilt;  // x acceleration: the floor moves 30 times as many points per sample
    float floorX;
  } cases[] = {{5.0, 310}, {-5.0, 10}, {150.1 / 30, 160}, {-150.1 / 30, 160}, {0.5, 175}};
  for (const auto& c : cases) {
    screen->stackMove(160);
    app.tilt(c.tilt, 0, -1);
    app.advance(c.floorX == 175 ? 0.025 : 0.1);
    app.tilt(0, 0, -1);
    EXPECT_FLOAT_EQ(floorX(), c.floorX) << "tilt " << c.tilt;
    EXPECT_NEAR(screen->canStack[0].body->position().x, c.floorX, 1) << "tilt " << c.tilt;
    EXPECT_FALSE(screen->isGameOver);
  }
}

TEST_F(Stacking, BonusesPayByKindAndFlashTheirPictureForTwoSeconds) {
  startTurn();
  // The base can's record came at the first tick: counted, unpaid, no picture.
  EXPECT_EQ(screen->canOnScreen, 1);
  EXPECT_EQ(screen->highScore, 0);
  EXPECT_EQ(screen->scoreImage->image(), nullptr);
  freeze();
  const struct {
    StackKind kind;
    int index;
    int points;
    const char* picture;
  } cases[] = {{StackKind::Can, 0, 0, nullptr},
               {StackKind::Can, 3, 10, "score_blank+10.png"},
               {StackKind::Glass, 0, 30, "score_blank+30.png"},
               {StackKind::Lime, 1, 50, "score_blank+50.png"}};
  int total = 0, bonuses = 1;
  for (const auto& c : cases) {
    screen->bonus(c.kind, c.index, 0);
    total += c.points;
    EXPECT_EQ(screen->highScore, total);
    EXPECT_EQ(screen->scoreValue->text(), std::to_string(total));
    EXPECT_EQ(screen->canOnScreen, ++bonuses);
    if (!c.picture) {
      EXPECT_EQ(screen->scoreImage->presentationAlpha(), 0);
      continue;
    }
    EXPECT_EQ(screen->scoreImage->image()->name(), c.picture);
    EXPECT_EQ(screen->scoreImage->presentationAlpha(), 1);  // at once, then fading
    app.advance(1.0);
    EXPECT_GT(screen->scoreImage->presentationAlpha(), 0.2);
    EXPECT_LT(screen->scoreImage->presentationAlpha(), 0.8);
    app.advance(1.05);
    EXPECT_EQ(screen->scoreImage->presentationAlpha(), 0);
  }
}

TEST_F(Stacking, BackgroundsScrollDownFromTheFourthBonusACanByFortyAtMost) {
  startTurn();
  freeze();
  screen->canOnScreen = 0;
  screen->highestCan = 0;
  const struct {
    StackKind kind;
    float y;
    int highestCan;
    float baseY;  // the base background's centre
  } bonuses[] = {
      {StackKind::Can, 100, 100, 220},    {StackKind::Glass, 150, 100, 220},  // glasses record nothing yet
      {StackKind::Can, 120, 120, 220},    {StackKind::Can, 200, 200, 260},    // fourth: 80, capped at 40
      {StackKind::Glass, 300, 300, 360},  {StackKind::Lime, 250, 300, 360},   // lower: no scroll
  };
  for (const auto& b : bonuses) {
    screen->bonus(b.kind, 1, b.y);
    EXPECT_EQ(screen->highestCan, b.highestCan) << "y " << b.y;
    EXPECT_EQ(screen->verorEzBg->center().y, b.baseY) << "y " << b.y;
    EXPECT_EQ(screen->verorEzBgUpper[3]->center().y, b.baseY - 220 - 1700) << "y " << b.y;
  }
  EXPECT_NE(screen->verorEzBg->presentationCenter().y, 360);  // on its way
  app.advance(0.9);
  EXPECT_EQ(screen->verorEzBg->presentationCenter(), CGPointMake(160, 360));
  EXPECT_EQ(screen->floor->superview(), screen->verorEzBg);  // the stack sinks with it
}

TEST_F(Stacking, ThreeFallsMakeAGameAndTryAgainStartsANewOne) {
  startTurn();
  screen->bonus(StackKind::Glass, 0, 0);
  knock();
  EXPECT_EQ(screen->turnLeft, 2);
  EXPECT_TRUE(screen->isGameOver);
  EXPECT_EQ(screen->chipmunkTime, 20);
  EXPECT_FLOAT_EQ(floorX(), 460);
  EXPECT_EQ(screen->view()->subviews().back(), screen->tryagain);
  EXPECT_EQ(screen->tryagain->alpha(), 0);
  const std::string twoLeft =
      "A little tipsy?  Stacking not your thing?  Do you know what you’re doing?  You have 2 turns left.";
  EXPECT_TRUE(app.exists(Finder::byText(twoLeft)));
  // The fallen stack wobbles.
  app.advance(0.5);
  EXPECT_FALSE(screen->can[0]->transform().isIdentity());

  app.advance(4.4);
  EXPECT_TRUE(app.exists(Finder::byText(twoLeft)));
  app.advance(0.2);  // 5 s after the fall: the next turn, score kept
  EXPECT_FALSE(app.exists(Finder::byText(twoLeft)));
  EXPECT_FALSE(screen->isGameOver);
  EXPECT_EQ(screen->highScore, 30);
  EXPECT_EQ(screen->scoreValue->text(), "30");
  EXPECT_EQ(screen->canCounter, 1);
  EXPECT_EQ(screen->chipmunkTime, 30);
  EXPECT_TRUE(screen->can[0]->transform().isIdentity());
  app.advance(0.5);
  EXPECT_FLOAT_EQ(floorX(), 160);

  knock();
  EXPECT_TRUE(app.exists(Finder::byText(
      "A little tipsy?  Stacking not your thing?  Do you know what you’re doing?  You have 1 turn left.")));
  app.advance(5.5);
  knock();
  EXPECT_EQ(screen->gameOverCount, 3);
  EXPECT_EQ(screen->stackFallMsg->alpha(), 0);
  app.advance(1.9);
  EXPECT_TRUE(app.alert().is_null());
  app.advance(0.2);
  EXPECT_EQ(road::alertMessage(app), gameOver(30, 30));
  EXPECT_EQ(stackScore, 30);
  EXPECT_EQ(combinedScore, 30);

  app.tapAlertButton("OK");
  EXPECT_EQ(screen->tryagain->alpha(), 1);
  app.tap(Finder::byText("Try Again ?"));
  EXPECT_EQ(screen->highScore, 0);
  EXPECT_EQ(screen->scoreValue->text(), "0");
  EXPECT_EQ(screen->turnLeft, 3);
  EXPECT_EQ(screen->gameOverCount, 0);
  EXPECT_EQ(screen->oldScore, 30);
  EXPECT_FALSE(screen->isGameOver);
  EXPECT_EQ(screen->tryagain->alpha(), 0);
  EXPECT_EQ(accelerometerDelegate(), static_cast<UIAccelerometerDelegate*>(screen.get()));
}

TEST_F(Stacking, TheBestSinceLaunchRisesOnlyAboveItselfAndCountsALeftGame) {
  raiseBest(balanceScore, 700);
  // Each visit pays its bonuses and is left in the middle of its first turn.
  const struct {
    std::vector<StackKind> bonuses;
    int best;
  } visits[] = {{{StackKind::Glass, StackKind::Can}, 40},
                {{StackKind::Glass}, 40},
                {{}, 40},
                {{StackKind::Can, StackKind::Can, StackKind::Can, StackKind::Can}, 40},
                {{StackKind::Lime}, 50}};
  bool first = true;
  const std::weak_ptr<VerorEZ> firstScreen = screen;
  for (const auto& visit : visits) {
    if (!first) {
      app.tap(kStackButton);
      app.advance(0.5);
      screen = road::top<VerorEZ>(app);
    }
    first = false;
    startTurn();
    for (StackKind kind : visit.bonuses) screen->bonus(kind, 1, 0);
    road::back(app);
    EXPECT_EQ(stackScore, visit.best);
    EXPECT_EQ(combinedScore, 700 + visit.best);
  }
  screen.reset();
  app.advance(1);
  EXPECT_TRUE(firstScreen.expired());  // a left screen goes once nothing waits on it
}

TEST_F(Stacking, LeavingDuringTheWaitAfterAFallStartsNoTurn) {
  startTurn();
  screen->bonus(StackKind::Glass, 0, 0);
  knock();
  road::back(app);
  EXPECT_EQ(stackScore, 30);
  app.advance(6);
  EXPECT_EQ(road::topClass(app), "MyView");
  EXPECT_TRUE(screen->isBack);
  EXPECT_EQ(accelerometerDelegate(), nullptr);
  EXPECT_EQ(screen->canStack[0].body, nullptr);
  EXPECT_TRUE(app.alert().is_null());
}

TEST_F(Stacking, AGameEndedAfterLeavingStillShowsItsDialog) {
  startTurn();
  screen->bonus(StackKind::Lime, 0, 0);
  fallAndWait();
  fallAndWait();
  knock();
  road::back(app);
  EXPECT_EQ(stackScore, 50);
  app.advance(2);
  EXPECT_EQ(road::alertMessage(app), gameOver(50, 50));
  app.tapAlertButton("OK");
  EXPECT_EQ(screen->tryagain->alpha(), 1);
  app.advance(1);
  EXPECT_EQ(road::topClass(app), "MyView");
  EXPECT_EQ(accelerometerDelegate(), nullptr);
}

TEST_F(Stacking, ATurnInProgressLooksRight) {
  startTurn();
  app.advance(11.5);
  ASSERT_FALSE(screen->isGameOver);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "games/golden/stack_turn.png"));
}

// The whole road as a player takes it: rules, a turn with tilting, falls that come by themselves,
// the next turns, Game Over, Try Again and the way back to the menu.
TEST(StackingRoad, RulesTurnsFallsGameOverTryAgainAndBack) {
  AppTester app;
  road::open(app, kStackButton);
  auto screen = road::top<VerorEZ>(app);
  ASSERT_TRUE(screen);
  app.tapAlertButton("START");
  app.advance(0.5);
  app.tilt(0.3, 0, -1);  // 9 points a sample, until the next would pass 310
  app.advance(0.5);
  EXPECT_FLOAT_EQ(screen->floorBody->position().x, 304);
  EXPECT_NEAR(screen->floor->center().x, 304, 9);
  app.tilt(-0.3, 0, -1);
  app.advance(0.4);
  app.tilt(0, 0, -1);
  EXPECT_FLOAT_EQ(screen->floorBody->position().x, 160);

  // Waits, up to two virtual minutes, for the turn's stack to fall.
  const auto waitForFall = [&] {
    for (int i = 0; i < 240 && !screen->isGameOver; ++i) app.advance(0.5);
    ASSERT_TRUE(screen->isGameOver);
  };
  for (int fall = 1; fall <= 2; ++fall) {
    const int score = screen->highScore;
    waitForFall();
    EXPECT_EQ(screen->turnLeft, 3 - fall);
    EXPECT_TRUE(app.exists(Finder::byText(VerorEZ::fallMessage(3 - fall))));
    app.advance(5.1);
    EXPECT_FALSE(screen->isGameOver);
    EXPECT_FALSE(app.exists(Finder::byText(VerorEZ::fallMessage(3 - fall))));
    EXPECT_GE(screen->highScore, score);
  }
  waitForFall();
  const int total = screen->highScore;
  app.advance(2.1);
  EXPECT_EQ(road::alertMessage(app), gameOver(total, total));
  app.tapAlertButton("OK");
  app.tap(Finder::byText("Try Again ?"));
  EXPECT_EQ(screen->turnLeft, 3);
  EXPECT_EQ(screen->scoreValue->text(), "0");
  app.advance(3);

  road::back(app);
  EXPECT_EQ(road::topClass(app), "MyView");
  EXPECT_EQ(menu()->ad()->superview(), menu()->view());
  EXPECT_EQ(menu()->ad()->frame().origin, CGPointMake(0, 0));
  EXPECT_EQ(stackScore, total);
  EXPECT_EQ(combinedScore, total);
}
