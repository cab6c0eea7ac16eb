// The desktop's tilt: how each input adds up and turns with the screen, and that it makes the tilt
// games playable by hand: a pitcher parked over each glass, a balance scored by the hand's steadiness.
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include "engine/Director.h"
#include "games/GameScene.h"
#include "harness/AppTester.h"
#include "host/DesktopTilt.h"
#include "tests/MenuRoad.h"

namespace {
void expectTilt(const UIAcceleration& a, double x, double y, double z) {
  EXPECT_NEAR(a.x, x, 1e-9);
  EXPECT_NEAR(a.y, y, 1e-9);
  EXPECT_NEAR(a.z, z, 1e-9);
}

// Feeds a hand's drag (offsets from where the press began, in points) to the application for `seconds`.
template <class Offset>
void drag(AppTester& app, DesktopTilt& tilt, bool landscape, double seconds, Offset offset) {
  for (double t = 0; t < seconds; t += 0.01) {
    const CGPoint at = offset(t);
    tilt.moveDrag(CGPointMake(100 + at.x, 100 + at.y));
    const UIAcceleration a = tilt.acceleration(landscape);
    app.tilt(a.x, a.y, a.z);
    app.advance(0.01);
  }
}
}  // namespace

TEST(DesktopTilt, InputsAddUpAndTurnWithTheScreen) {
  DesktopTilt tilt;
  expectTilt(tilt.acceleration(false), 0, 0, -1);
  tilt.beginDrag(CGPointMake(100, 100));
  tilt.moveDrag(CGPointMake(140, 50));  // right and up: right side and top down
  expectTilt(tilt.acceleration(false), 0.2, 0.25, -1);
  // Turned, the person's right is the phone's bottom and their up its right.
  expectTilt(tilt.acceleration(true), 0.25, -0.2, -1);
  tilt.setStick(0.5, 0.5);  // the stick's down is towards the person
  expectTilt(tilt.acceleration(false), 0.7, -0.25, -1);
  tilt.endDrag();
  tilt.setStick(0, 0);
  // A controller held flat feels its push upwards; tipped towards the person, gravity pulls to its z.
  tilt.setSensor(UIAcceleration{0, 1, 0, 0});
  expectTilt(tilt.acceleration(false), 0, 0, -1);
  tilt.setSensor(UIAcceleration{0, 0.8, -0.6, 0});
  expectTilt(tilt.acceleration(false), 0, -0.6, -0.8);
  tilt.setSensor(std::nullopt);
  expectTilt(tilt.acceleration(false), 0, 0, -1);
}

TEST(DesktopTilt, ArrowKeysLeanOverHalfASecondAndShiftJolts) {
  DesktopTilt tilt;
  tilt.setKeys(1, 0, false);
  EXPECT_TRUE(tilt.isRamping());
  tilt.advance(0.1);
  EXPECT_NEAR(tilt.acceleration(false).x, 0.1, 1e-9);  // a short tap is a small lean
  tilt.advance(0.5);
  EXPECT_NEAR(tilt.acceleration(false).x, 0.5, 1e-9);
  EXPECT_FALSE(tilt.isRamping());
  tilt.setKeys(0, 0, false);
  tilt.advance(0.25);
  EXPECT_NEAR(tilt.acceleration(false).x, 0.25, 1e-9);
  tilt.setKeys(0, -1, true);
  EXPECT_NEAR(tilt.acceleration(false).y, -2, 1e-9);
  tilt.setKeys(0, 0, false);  // let go of the jolt: a lean that eases off
  EXPECT_NEAR(tilt.acceleration(false).y, -0.5, 1e-9);
  tilt.advance(1);
  expectTilt(tilt.acceleration(false), 0, 0, -1);
}

// A person drags a little towards the glass, lets go once the pitcher is over it, and it stays.
TEST(DesktopTilt, TheMouseParksTheBeerPitcherOverEachGlass) {
  AppTester app;
  app.launch();
  app.tapAlertButton("START");
  app.advance(5.5);
  app.tap(CGPointMake(240, 406));
  app.tapAlertButton("OK");
  app.tap(Finder::byImage("but_on_start.png"));
  auto game = std::dynamic_pointer_cast<GameScene>(Director::sharedDirector().runningScene());
  ASSERT_NE(game, nullptr);
  // The pitcher's x that pours into the middle of each glass's sway.
  for (const double target : {70.0, 310.0, 190.0}) {
    DesktopTilt tilt;
    tilt.beginDrag(CGPointMake(100, 100));
    drag(app, tilt, true, 4, [&](double) {
      // Two points of drag for every ten to go, at most ten, as an eye and a hand would.
      const double togo = target - game->pitcher()->position().x;
      return CGPointMake(std::clamp(togo / 5, -10.0, 10.0), 0);
    });
    tilt.endDrag();
    drag(app, tilt, true, 1, [](double) { return CGPointMake(0, 0); });
    std::printf("pitcher parked for %.0f at %.1f\n", target, game->pitcher()->position().x);
    EXPECT_NEAR(game->pitcher()->position().x, target, 10) << "parking at " << target;
  }
}

// The balance test in the window: a still hand, a steady one and a shaky one on the right button.
TEST(DesktopTilt, TheBalanceTestScoresTheHandsSteadiness) {
  auto score = [](double tremor) {
    AppTester app;
    road::open(app, road::kBalance);
    app.tilt(0, 0, -1);
    app.tapAlertButton("START");
    std::mt19937 random(7);
    std::normal_distribution<double> jitter(0, tremor);
    DesktopTilt tilt;
    tilt.beginDrag(CGPointMake(100, 100));
    // A hand's tremor: a slow sway of the arm and a quick shake of the fingers.
    double driftX = 0, driftY = 0;
    drag(app, tilt, false, 31, [&](double t) {
      driftX = 0.98 * driftX + 0.2 * jitter(random);
      driftY = 0.98 * driftY + 0.2 * jitter(random);
      return CGPointMake(driftX + 0.3 * jitter(random) + tremor * std::sin(9 * t),
                         driftY + 0.3 * jitter(random) + tremor * std::cos(7 * t));
    });
    const std::string message = road::alertMessage(app);
    const auto at = message.find("attempt is ");
    EXPECT_NE(at, std::string::npos) << message;
    return at == std::string::npos ? -1 : std::stoi(message.substr(at + 11));
  };
  const int still = score(0), steady = score(8), shaky = score(30);
  std::printf("balance by mouse: still %d, steady %d, shaky %d\n", still, steady, shaky);
  EXPECT_EQ(still, 1500);
  EXPECT_LT(steady, still);
  EXPECT_GT(steady, shaky);
}
