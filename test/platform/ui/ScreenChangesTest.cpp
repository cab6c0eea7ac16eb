// Frames drawn again only where the screen changed look as frames drawn whole do.
#include <gtest/gtest.h>
#include <string>
#include "services/PhotoGridCell.h"
#include "services/UIImagePickerController.h"
#include "support/FramesBothWays.h"
#include "support/PhotoFolder.h"
#include "tests/MenuRoad.h"
#include "ui/UINavigationController.h"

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

// Typing into a field with the keyboard up while a time bar runs, then the hand-eye test's moving
// target, at both scales.
TEST(ScreenChangesTest, TypingAndMovingTestsDrawnWhereTheyChangedShowWhatFramesDrawnWholeShow) {
  constexpr CGPoint kAlphabetButton{79, 286};
  std::map<int, framesBothWays::Step> steps = {
      {30, [](AppTester& app) { app.tapAlertButton("START"); }},
      {360, [=](AppTester& app) { app.tap(kAlphabetButton); }},
      {400, [](AppTester& app) { app.tapAlertButton("START"); }},
      {700, [](AppTester& app) { app.tap(Finder::byClass("UINavigationBackButton")); }},
      {760, [](AppTester& app) { app.tap(road::kHandEye); }},
      {800, [](AppTester& app) { app.tapAlertButton("START"); }},
      {860, [](AppTester& app) { app.tap(CGPointMake(160, 300)); }},
  };
  // The answer field comes 2 s after the word.
  const std::string letters = "zyxwvutsrqponmlkjihgfedcba";
  for (std::size_t i = 0; i < 12; ++i) {
    steps[540 + 10 * static_cast<int>(i)] = [&letters, i](AppTester& app) { app.type(letters.substr(i, 1)); };
  }
  for (const int scale : {1, 2}) EXPECT_TRUE(framesBothWays::match(scale, 960, 5, steps));
}

// The photo picker sliding up with its grid of thumbnails, which stands still as one picture, a
// thumbnail coming in late, then a drag that scrolls the grid and a glide that bounces back from its
// end, at both scales.
TEST(ScreenChangesTest, ThePhotoGridDrawnWhereItChangedShowsWhatFramesDrawnWholeShow) {
  PhotoFolder folder;
  for (int i = 0; i < 40; ++i) folder.addPNG("p" + std::to_string(i) + ".png", 12, 9, 0x0a1f37u * (i + 1));
  const std::map<int, framesBothWays::Step> steps = {
      {30, [](AppTester& app) { app.tapAlertButton("START"); }},
      {340,
       [&](AppTester& app) {
         app.session().setPhotosFolder(folder.path());
         app.session().navigationController()->presentModalViewController(
             std::make_shared<UIImagePickerController>(), true);
       }},
      {400,
       [](AppTester& app) {
         const auto cells = app.findAll(Finder::byClass("PhotoGridCell"));
         auto& late = static_cast<PhotoGridCell&>(*cells.at(1));
         late.setThumbnail(static_cast<PhotoGridCell&>(*cells.at(6)).thumbnail());
       }},
      {420, [](AppTester& app) { app.touchDown({160, 410}); }},
      {421, [](AppTester& app) { app.touchMove({160, 400}); }},
      {422, [](AppTester& app) { app.touchMove({160, 300}); }},
      {423, [](AppTester& app) { app.touchMove({160, 100}); }},
      {424, [](AppTester& app) { app.touchUp({160, 60}); }},
  };
  for (const int scale : {1, 2}) EXPECT_TRUE(framesBothWays::match(scale, 520, 3, steps));
}
