// The beer-pour game in the whole application: its flow from the menu, the countdown, pouring and
// scoring, the glasses' motion, the end dialog and the way back to the menu.
#include <gtest/gtest.h>
#include <map>
#include "app/ScoreState.h"
#include "engine/Director.h"
#include "games/GameScene.h"
#include "games/TouchEffect.h"
#include "harness/AppTester.h"
#include "sensors/UIAccelerometer.h"
#include "support/FramesBothWays.h"
#include "support/GoldenImage.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIButton.h"
#include "ui/UINavigationController.h"

namespace {
// Window points: the menu's beer-pour button, the game's back area, and a spot of the engine's view
// away from every widget.
constexpr CGPoint kBeerPourButton{240, 406};
constexpr CGPoint kBackArea{305, 50};
constexpr CGPoint kPourPoint{160, 400};
const CGAffineTransform kTurned = CGAffineTransformMakeRotation(1.559f);
constexpr const char* kRules =
    "Pour as much beer as you can from the pitcher into glasses in 45 sec.\n"
    "You get points for filling a glass and you lose points when you miss.\n"
    "Tilt the device to position the pitcher and press on the screen to pour.\n"
    "Press START to begin.";

std::string endMessage(int score, int best) {
  return "Your current score is " + std::to_string(score) + " for this session & highest score for overall session is " +
         std::to_string(best) + ".";
}

class BeerPour : public ::testing::Test {
 protected:
  void SetUp() override {
    app.launch();
    app.tapAlertButton("START");
    app.advance(5.5);
  }

  // The menu's beer-pour button, and "OK" of the rules dialog.
  void openGame() {
    app.tap(kBeerPourButton);
    app.tapAlertButton("OK");
  }
  void tapStart() { app.tap(Finder::byImage("but_on_start.png")); }
  std::shared_ptr<GameScene> game() const {
    return std::dynamic_pointer_cast<GameScene>(Director::sharedDirector().runningScene());
  }
  // The stream then falls into the middle glass for most of its sway.
  void aimAtMiddleGlass() { game()->pitcher()->setPosition(CGPointMake(190, 200)); }
  void pour(double seconds) {
    app.touchDown(kPourPoint);
    app.advance(seconds);
    app.touchUp(kPourPoint);
  }
  float navigationAlpha() { return app.session().navigationController()->view()->alpha(); }
  std::string alertMessage() const { return app.alert().is_null() ? "" : app.alert()["message"].get<std::string>(); }
  std::string frameOf(const std::shared_ptr<Sprite>& sprite) const { return sprite->displayedImage()->name(); }

  AppTester app;
};
}  // namespace

TEST_F(BeerPour, FirstVisitShowsTheMenusRulesThenStart) {
  app.tap(kBeerPourButton);
  EXPECT_TRUE(app.consoleContains("test8 :: scene==nil"));
  EXPECT_EQ(app.alert(), (nlohmann::json{{"title", ""}, {"message", kRules}, {"buttons", {"OK"}}}));
  EXPECT_EQ(Director::sharedDirector().deviceOrientation(), DeviceOrientation::LandscapeLeft);
  EXPECT_EQ(navigationAlpha(), 0);
  EXPECT_TRUE(UIApplication::sharedApplication().isStatusBarHidden());
  EXPECT_EQ(app.session().describeGlobals()["isSubmit"], true);
  // Only the back area's caption shows: the navigation bar's title is see-through now.
  EXPECT_TRUE(app.find(Finder::byText("Kvorra :*)?")));
  EXPECT_FALSE(app.exists(Finder::byImage("but_on_start.png")));

  app.tapAlertButton("OK");
  auto start = app.find(Finder::byImage("but_on_start.png"));
  ASSERT_TRUE(start);
  EXPECT_EQ(start->transform(), kTurned);
  EXPECT_FALSE(app.exists(Finder::byText("Score:")));

  // Before START the pitcher is off the picture and nothing listens to the tilt: a pour scores nothing.
  app.touchDown(kPourPoint);
  ASSERT_TRUE(game()->pourEffect());
  EXPECT_EQ(game()->pourEffect()->position(), CGPointMake(2450, 2370));
  EXPECT_EQ(game()->pourEffect()->life, 5.0f);
  app.advance(1);
  EXPECT_EQ(game()->gameScore(), 0);
  app.touchUp(kPourPoint);
  EXPECT_FALSE(game()->pourEffect());
}

TEST_F(BeerPour, CountsDownFortyFiveSecondsToTheEndDialogThenTriesAgain) {
  openGame();
  tapStart();
  EXPECT_TRUE(app.exists(Finder::byText("00:45")));
  EXPECT_TRUE(app.exists(Finder::byText("0")));
  EXPECT_EQ(game()->pitcher()->position(), CGPointMake(240, 200));
  app.advance(1);
  EXPECT_TRUE(app.exists(Finder::byText("00:44")));
  app.advance(35);
  EXPECT_TRUE(app.exists(Finder::byText("00:09")));
  app.advance(8.99);
  EXPECT_TRUE(app.exists(Finder::byText("00:01")));
  EXPECT_TRUE(app.alert().is_null());

  app.advance(0.01);
  EXPECT_EQ(alertMessage(), endMessage(0, 0));
  EXPECT_EQ(game()->secondsLeft(), 0);
  EXPECT_FALSE(app.exists(Finder::byText("00:00")));  // the timer label goes with the game
  EXPECT_TRUE(app.consoleContains("Printing out score screen."));
  EXPECT_EQ(game()->pitcher()->opacity(), 0);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(game()->glassInSlot(slot)->opacity(), 0);
  EXPECT_FALSE(UIAccelerometer::sharedAccelerometer().delegate());

  app.tapAlertButton("OK");
  EXPECT_TRUE(app.exists(Finder::byText("Score:")));
  app.tap(Finder::byImage("TRY-OFF.png"));
  EXPECT_TRUE(app.exists(Finder::byText("00:45")));
  EXPECT_FALSE(app.exists(Finder::byImage("TRY-OFF.png")));
  EXPECT_EQ(game()->pitcher()->opacity(), 255);
  app.advance(45);
  EXPECT_EQ(alertMessage(), endMessage(0, 0));
}

TEST_F(BeerPour, CatchRectangleIsTheLowerHalfOfAGlassEightPointsIn) {
  openGame();
  tapStart();
  const auto glass = game()->glassInSlot(0);  // 60 x 80 at (90, 50)
  EXPECT_EQ(GameScene::getSpriteRect(*glass, 8), CGRectMake(68, 18, 44, 36));
  const struct {
    CGPoint point;
    bool caught;
  } cases[] = {{{68, 18}, true},  {{111.9f, 53.9f}, true}, {{90, 30}, true},     {{112, 30}, false},
               {{67.9f, 30}, false}, {{90, 54}, false},      {{90, 17.9f}, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(CGRectContainsPoint(GameScene::getSpriteRect(*glass, 8), c.point), c.caught)
        << c.point.x << "," << c.point.y;
  }
}

TEST_F(BeerPour, AGlassFillsByItsCatchCountAndSlidesOutAtThe302nd) {
  openGame();
  tapStart();
  const auto glass = game()->glassInSlot(0);
  const std::map<int, std::string> frames = {{9, "glass.png"},    {10, "glass1.png"}, {49, "glass1.png"},
                                             {50, "glass2.png"},  {299, "glass6.png"}, {300, "glass7.png"},
                                             {301, "glass7.png"}};
  for (int count = 1; count <= 301; ++count) {
    game()->fillGlasses(0, count);
    if (auto it = frames.find(count); it != frames.end()) EXPECT_EQ(frameOf(glass), it->second) << count;
  }
  EXPECT_EQ(game()->glassInSlot(0), glass);
  game()->fillGlasses(0, 302);
  EXPECT_FALSE(game()->glassInSlot(0));
  EXPECT_EQ(game()->slidingGlassInSlot(0), glass);
  EXPECT_EQ(frameOf(glass), "glass7.png");
}

TEST_F(BeerPour, CaughtBeerScoresAndFillsUntilTheFullGlassStopsCatching) {
  openGame();
  tapStart();
  aimAtMiddleGlass();
  const auto glass = game()->glassInSlot(1);
  app.touchDown(kPourPoint);
  EXPECT_EQ(frameOf(game()->pitcher()), "jar8.png");
  int bestSeen = 0;
  for (int step = 0; step < 100 && game()->glassInSlot(1); ++step) {
    app.advance(0.1);
    bestSeen = std::max(bestSeen, game()->gameScore());
  }
  EXPECT_GT(bestSeen, 30);
  EXPECT_FALSE(game()->glassInSlot(1));
  EXPECT_EQ(game()->slidingGlassInSlot(1), glass);
  EXPECT_EQ(game()->caughtInSlot(1), 302);
  EXPECT_EQ(frameOf(glass), "glass7.png");
  app.advance(0.5);  // still sliding: the stream goes by
  EXPECT_EQ(game()->caughtInSlot(1), 302);
  EXPECT_EQ(game()->caughtInSlot(0) + game()->caughtInSlot(2), 0);
  app.touchUp(kPourPoint);
  EXPECT_EQ(frameOf(game()->pitcher()), "jar1.png");
  EXPECT_FALSE(game()->pourEffect());
}

TEST_F(BeerPour, EverySampleWhilePouringCostsAPointDownToZero) {
  openGame();
  tapStart();
  aimAtMiddleGlass();
  pour(1.5);
  const int score = game()->gameScore();
  ASSERT_GT(score, 10);
  app.advance(0.5);  // samples without a finger down cost nothing
  EXPECT_EQ(game()->gameScore(), score);

  // Off every glass, each sample takes one point.
  game()->pitcher()->setPosition(CGPointMake(430, 200));
  app.touchDown(kPourPoint);
  for (int sample = 1; sample <= 5; ++sample) {
    game()->accelerometerDidAccelerate(UIAccelerometer::sharedAccelerometer(), UIAcceleration{0, 0, -1});
    EXPECT_EQ(game()->gameScore(), score - sample);
  }
  app.advance(3);
  EXPECT_EQ(game()->gameScore(), 0);
  EXPECT_TRUE(app.exists(Finder::byText("0")));
  app.touchUp(kPourPoint);
}

TEST_F(BeerPour, ThePitcherFollowsTheTiltBetween20And430) {
  openGame();
  tapStart();
  const struct {
    double tiltY;
    CGFloat x;
  } cases[] = {{-2.0, 430}, {2.0, 20}, {-0.5, 430}, {0, 430}, {3.0, 20}};
  for (const auto& c : cases) {
    app.tilt(0, c.tiltY, -1);
    app.advance(3);
    EXPECT_EQ(game()->pitcher()->position(), CGPointMake(c.x, 200)) << "tilt " << c.tiltY;
  }
  app.tilt(0, 0.5, -1);
  app.advance(0.1);
  EXPECT_LT(game()->pitcher()->position().x, 20 + 0.1f) << "a lean to the left keeps it at its stop";
}

TEST_F(BeerPour, GlassesSwayInTheirLanesAndAFullOneSlidesOffAndComesBackEmpty) {
  openGame();
  tapStart();  // no time passes below: each step is one glassMove
  const struct {
    int slot;
    CGFloat startX;
    bool leavesRight;
  } cases[] = {{0, 90, false}, {1, 210, false}, {1, 250, true}, {2, 330, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("slot " + std::to_string(c.slot) + " from " + std::to_string(c.startX));
    const CGFloat home = 150 + 120 * c.slot;
    const auto glass = game()->glassInSlot(c.slot);
    glass->setPosition(CGPointMake(c.startX, 50));
    game()->fillGlasses(c.slot, 302);
    const CGFloat returnStep = c.leavesRight ? -3.2f : 3.2f;
    CGFloat x = c.startX;
    for (;;) {
      game()->glassMove();
      const CGFloat now = glass->position().x;
      if (game()->glassInSlot(c.slot)) {
        // It stood again past the edge, empty, and the same step began bringing it back.
        const CGFloat out = now - returnStep;
        EXPECT_TRUE(c.leavesRight ? out > 505 && out < 505 + 3.3f : out < -15 && out > -15 - 3.3f) << out;
        break;
      }
      ASSERT_NEAR(now - x, -returnStep, 1e-3);
      x = now;
    }
    EXPECT_EQ(game()->caughtInSlot(c.slot), 0);
    EXPECT_EQ(frameOf(glass), "glass.png");
    x = glass->position().x;
    const CGFloat nearLane = c.leavesRight ? home + 5 : home - 65;
    while (c.leavesRight ? x > nearLane : x < nearLane) {
      game()->glassMove();
      ASSERT_NEAR(glass->position().x - x, returnStep, 1e-3);
      x = glass->position().x;
    }
    // Then 0.8 a step into its lane, where it sways between home - 60 and home.
    CGFloat low = 1e9f, high = -1e9f;
    for (int step = 0; step < 400; ++step) {
      game()->glassMove();
      ASSERT_NEAR(std::abs(glass->position().x - x), 0.8, 1e-3);
      x = glass->position().x;
      if (step > 20) low = std::min(low, x), high = std::max(high, x);
    }
    EXPECT_NEAR(low, home - 60, 0.81);
    EXPECT_NEAR(high, home, 0.81);
    EXPECT_EQ(glass->position().y, 50);
  }
}

TEST_F(BeerPour, APourAfterTheGamesEndHasNoLife) {
  openGame();
  tapStart();
  app.advance(45);
  app.tapAlertButton("OK");
  app.touchDown(kPourPoint);
  ASSERT_TRUE(game()->pourEffect());
  EXPECT_EQ(game()->pourEffect()->life, 0);
  EXPECT_EQ(game()->pourEffect()->emissionRate, 0);
  app.advance(1);
  EXPECT_EQ(game()->pourEffect()->particleCount(), 0);
  EXPECT_EQ(game()->gameScore(), 0);
  app.touchUp(kPourPoint);
  EXPECT_FALSE(game()->pourEffect());
}

TEST_F(BeerPour, TheBestCountsTheVisitsBestGameAcrossGamesAndVisits) {
  beerpourScore = 20;
  combinedScore = 20;
  openGame();
  tapStart();
  aimAtMiddleGlass();
  pour(2);
  const int first = game()->gameScore();
  ASSERT_GT(first, 20);
  app.advance(43);
  EXPECT_EQ(alertMessage(), endMessage(first, first));
  EXPECT_EQ(beerpourScore, first);
  EXPECT_EQ(combinedScore, first);

  app.tapAlertButton("OK");
  app.tap(Finder::byImage("TRY-OFF.png"));
  aimAtMiddleGlass();
  pour(1);
  const int second = game()->gameScore();
  ASSERT_GT(second, 0);
  ASSERT_LT(second, first);
  app.advance(44);
  EXPECT_EQ(alertMessage(), endMessage(second, first));
  EXPECT_EQ(beerpourScore, first);
  EXPECT_EQ(combinedScore, first);
  app.tapAlertButton("OK");

  // A later visit: the rules come from the layer, and START shows again instead of "Try Again".
  app.tap(kBackArea);
  app.tap(kBeerPourButton);
  EXPECT_TRUE(app.consoleContains("test8 :: scene!=nil"));
  EXPECT_EQ(alertMessage(), kRules);
  app.tapAlertButton("OK");
  tapStart();
  app.advance(45);
  EXPECT_EQ(alertMessage(), endMessage(0, first));
  EXPECT_EQ(beerpourScore, first);
  EXPECT_EQ(combinedScore, first);
}

TEST_F(BeerPour, TheEndDialogIsTurnedOnceAnyTickFoundTheDevicePortrait) {
  auto frontmostTransform = [&] { return app.session().frontmostAlert()->transform(); };
  openGame();
  tapStart();
  app.advance(45.5);
  EXPECT_EQ(frontmostTransform(), CGAffineTransformIdentity);
  app.tapAlertButton("OK");

  app.tap(Finder::byImage("TRY-OFF.png"));
  app.advance(9.5);
  app.tilt(0, -1, 0);  // held upright at the tenth tick only
  app.advance(1);
  app.tilt(0, 0, -1);
  app.advance(35);
  EXPECT_EQ(frontmostTransform(), kTurned);
  app.tapAlertButton("OK");

  // Leaving clears it: the next visit's rules are upright.
  app.tap(kBackArea);
  app.tap(kBeerPourButton);
  app.advance(0.5);
  EXPECT_EQ(alertMessage(), kRules);
  EXPECT_EQ(frontmostTransform(), CGAffineTransformIdentity);
}

TEST_F(BeerPour, TheBackAreaInTheMiddleOfAGameReturnsToTheMenu) {
  openGame();
  tapStart();
  aimAtMiddleGlass();
  pour(1.5);
  const int score = game()->gameScore();
  ASSERT_GT(score, 0);
  app.advance(8.5);

  app.touchDown(kBackArea);
  EXPECT_EQ(beerpourScore, score);
  EXPECT_EQ(combinedScore, score);
  EXPECT_EQ(navigationAlpha(), 1);
  EXPECT_EQ(Director::sharedDirector().deviceOrientation(), DeviceOrientation::Portrait);
  EXPECT_FALSE(game()->visible());
  EXPECT_EQ(Director::sharedDirector().runningScene(), game());
  EXPECT_FALSE(UIApplication::sharedApplication().isStatusBarHidden());
  EXPECT_FALSE(UIAccelerometer::sharedAccelerometer().delegate());
  EXPECT_EQ(app.navigation()["screens"][0]["title"], "Kvorra :*)?");
  // The same touch still made a pour, one that emits nothing; its end takes it away.
  ASSERT_TRUE(game()->pourEffect());
  EXPECT_EQ(game()->pourEffect()->life, 0);
  app.touchUp(kBackArea);
  EXPECT_FALSE(game()->pourEffect());

  // Both timers stopped: no end dialog, the clock stays.
  app.advance(40);
  EXPECT_TRUE(app.alert().is_null());
  EXPECT_EQ(game()->secondsLeft(), 35);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(game()->glassInSlot(slot)->opacity(), 0);

  // The menu takes touches again; the next visit shows the layer with its rules, pitcher still hidden.
  app.tap(kBeerPourButton);
  EXPECT_TRUE(game()->visible());
  EXPECT_EQ(navigationAlpha(), 0);
  EXPECT_EQ(Director::sharedDirector().deviceOrientation(), DeviceOrientation::LandscapeLeft);
  EXPECT_EQ(alertMessage(), kRules);
  EXPECT_EQ(game()->pitcher()->opacity(), 0);
  app.tapAlertButton("OK");
  EXPECT_TRUE(app.exists(Finder::byImage("but_on_start.png")));
  EXPECT_FALSE(app.exists(Finder::byText("Score:")));
}

// The engine's frames go on after a visit, but a frame that moves nothing asks for no new picture: the
// menu after a game is as idle as before it.
TEST_F(BeerPour, AfterAVisitTheEnginesFramesAskForNoPicture) {
  const auto idleFor = [&](double seconds) {
    app.session().compose();
    app.advance(seconds);
    return !app.session().needsDisplay();
  };
  openGame();
  tapStart();
  pour(0.5);
  EXPECT_FALSE(idleFor(0.1)) << "the glasses sway";
  app.tap(kBackArea);
  EXPECT_TRUE(idleFor(2));
  const long frames = Director::sharedDirector().totalFrames();
  app.advance(1);
  EXPECT_GE(Director::sharedDirector().totalFrames(), frames + 59) << "the engine still runs its frames";
}

// The road a player takes, tilting to aim: menu, rules, START, a pour into a glass, the end dialog,
// another game, and back to the menu.
TEST_F(BeerPour, WholeRoadFromTheMenuAndBack) {
  app.tap(kBeerPourButton);
  app.tapAlertButton("OK");
  tapStart();
  // Two samples of a slight lean bring the pitcher over the middle glass (it drifts on a little).
  app.tilt(0, 0.25, -1);
  app.advance(0.02);
  app.tilt(0, 0, -1);
  app.advance(1);
  EXPECT_NEAR(game()->pitcher()->position().x, 190, 1);
  app.touchDown(kPourPoint);
  app.advance(2);
  EXPECT_GT(game()->caughtInSlot(1), 0);
  EXPECT_TRUE(app.exists(Finder::byText(std::to_string(game()->gameScore()))));
  app.advance(0.5);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "games/golden/beerpour.png"));
  app.touchUp(kPourPoint);
  const int score = game()->gameScore();
  ASSERT_GT(score, 0);

  app.advance(41.5);
  EXPECT_EQ(alertMessage(), endMessage(score, score));
  app.tapAlertButton("OK");
  app.tap(Finder::byImage("TRY-OFF.png"));
  app.advance(5);
  EXPECT_TRUE(app.exists(Finder::byText("00:40")));
  app.tap(kBackArea);
  EXPECT_TRUE(app.exists(Finder::byImage("but_on_beerpouringtest.png")));
  EXPECT_EQ(app.session().describeGlobals()["beerpourScore"], score);
}

// The window draws a frame again only where it may have changed since the one before. A whole game so
// drawn, with the pitcher moving, pours started and stopped, glasses filling and sliding, the clock and
// the score going on and the end dialog, shows at every moment what frames drawn whole show, at both
// scales.
TEST(BeerPourFrames, DrawnWhereTheyChangedTheyShowWhatFramesDrawnWholeShow) {
  constexpr int kFrames = 46 * 60;
  std::map<int, framesBothWays::Step> steps = {
      {0,
       [](AppTester& app) {
         app.tapAlertButton("START");
         app.advance(5.5);
         app.tap(kBeerPourButton);
         app.tapAlertButton("OK");
         app.tap(Finder::byImage("but_on_start.png"));
       }},
      {kFrames, [](AppTester& app) { EXPECT_FALSE(app.alert().is_null()) << "the game ended"; }},
  };
  // Lean one way, then level, then the other way; pour for 4 s of every 5.
  for (int frame = 0; frame < kFrames; frame += 300) {
    const double lean = frame % 600 == 0 ? -0.8 : 0.8;
    const auto start = steps[frame];
    steps[frame] = [start, lean](AppTester& app) {
      if (start) start(app);
      app.tilt(0, lean, -1);
      app.touchDown(kPourPoint);
    };
    if (frame + 60 < kFrames) steps[frame + 60] = [](AppTester& app) { app.tilt(0, 0, -1); };
    if (frame + 240 < kFrames) steps[frame + 240] = [](AppTester& app) { app.touchUp(kPourPoint); };
  }
  for (const int scale : {1, 2}) EXPECT_TRUE(framesBothWays::match(scale, kFrames, 23, steps));
}
