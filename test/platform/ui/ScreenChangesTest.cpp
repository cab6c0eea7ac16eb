// Frames drawn again only where the screen changed look as frames drawn whole do.
#include <gtest/gtest.h>
#include "support/FramesBothWays.h"
#include "tests/MenuRoad.h"

namespace {
constexpr CGPoint kStackButton{79, 406};
}  // namespace

// The disclaimer going, the launch picture giving way to the menu and its banner, a test screen
// sliding in under its dialog and back out, and the stacking game's cans falling while the device
// tilts: dialogs, slides, fades and a screen of many moving pictures, at both scales.
TEST(ScreenChangesTest, TheMenusScreensDrawnWhereTheyChangedShowWhatFramesDrawnWholeShow) {
  const std::map<int, framesBothWays::Step> steps = {
      {30, [](AppTester& app) { app.tapAlertButton("START"); }},
      {360, [](AppTester& app) { app.tap(road::kBalance); }},
      {420, [](AppTester& app) { app.tapAlertButton("START"); }},
      {480, [](AppTester& app) { app.tap(Finder::byClass("UINavigationBackButton")); }},
      {540, [](AppTester& app) { app.tap(kStackButton); }},
      {600, [](AppTester& app) { app.tapAlertButton("START"); }},
      {700, [](AppTester& app) { app.tilt(-0.5, 0, -1); }},
      {800, [](AppTester& app) { app.tilt(0.5, 0, -1); }},
  };
  for (const int scale : {1, 2}) EXPECT_TRUE(framesBothWays::match(scale, 960, 7, steps));
}
