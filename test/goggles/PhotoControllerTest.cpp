#include <gtest/gtest.h>
#include "goggles/GogglesRoad.h"
#include "graphics/UIImage.h"
#include "support/GoldenImage.h"
#include "support/PhotoFolder.h"

using namespace goggles;

namespace {
bool pickerShown(AppTester& app) { return app.exists(Finder::byClass("PhotoGridView")); }

// Gender, 2 drinks and the photo library: the picker has slid up and made its thumbnails.
void openLibrary(AppTester& app, BeerGoogle& screen) {
  touch(app, screen, kFemale);
  slide(app, screen, 2);
  touch(app, screen, kAlbum);
  app.advance(0.3);
  app.advance(UIViewController::kModalTransitionDuration);
  ASSERT_TRUE(pickerShown(app));
}

// Picks the photo by its file name and lets the picker slide away.
void pick(AppTester& app, const std::string& name) {
  app.tap(Finder::byText(name));
  app.advance(UIViewController::kModalTransitionDuration);
}

CGSize savedSize(AppTester& app) {
  auto saved = UIImage::imageWithContentsOfFile(app.documentsPath("PhotoName.png"));
  return saved ? saved->size() : CGSize{};
}
}  // namespace

TEST(PhotoController, TwoPhotosInARowReplaceTheSavedOneAndTheSecondShows) {
  PhotoFolder folder;
  folder.addPNG("first.png", 120, 90, 0xcc2020);
  folder.addPNG("second.png", 90, 120, 0x2020cc);
  AppTester app;
  app.session().setPhotosFolder(folder.path());
  auto screen = open(app);
  for (auto [name, size] : {std::pair{"first.png", CGSizeMake(120, 90)}, std::pair{"second.png", CGSizeMake(90, 120)}}) {
    SCOPED_TRACE(name);
    openLibrary(app, *screen);
    pick(app, name);
    EXPECT_FALSE(pickerShown(app));
    EXPECT_EQ(savedSize(app), size);
    EXPECT_EQ(strfromAlbum.get(), app.documentsPath("PhotoName.png"));
    // The copies show the picture read back from the file, two drinks' worth.
    for (int i = 0; i <= 2; ++i) {
      ASSERT_TRUE(screen->copies()[i]->image());
      EXPECT_EQ(screen->copies()[i]->image()->name(), "PhotoName.png");
      EXPECT_EQ(screen->copies()[i]->image()->size(), size);
    }
    EXPECT_EQ(screen->copies()[1]->alpha(), 0.4f);
    app.tap(Finder::byText("Try Again"));
  }
}

TEST(PhotoController, CancelSlidesItAwayBackToTheFirstStep) {
  PhotoFolder folder;
  folder.addPNG("only.png", 10, 10, 0x777777);
  AppTester app;
  app.session().setPhotosFolder(folder.path());
  auto screen = open(app);
  openLibrary(app, *screen);
  app.tap(Finder::byText("Cancel"));
  app.advance(UIViewController::kModalTransitionDuration);
  EXPECT_FALSE(pickerShown(app));
  EXPECT_TRUE(app.exists(Finder::byImage("album.png")));
  EXPECT_FALSE(timerbar.get()->isHidden());
  EXPECT_FALSE(std::filesystem::exists(app.documentsPath("PhotoName.png")));
}

// Saved at the size of the phone's photo, not the camera's: a small file, written quickly.
TEST(PhotoController, AHugePhotoIsShrunkToFitBeforeItIsSaved) {
  PhotoFolder folder;
  folder.addPNG("huge.png", 2400, 3200, 0x336699);
  AppTester app;
  app.session().setPhotosFolder(folder.path());
  auto screen = open(app);
  openLibrary(app, *screen);
  pick(app, "huge.png");
  EXPECT_EQ(savedSize(app), CGSizeMake(640, 853));
  EXPECT_LT(std::filesystem::file_size(app.documentsPath("PhotoName.png")), 200000u);
}

TEST(PhotoController, LooksLikeTheLibraryGrid) {
  PhotoFolder folder;
  const std::uint32_t colours[] = {0xe04040, 0xe0a040, 0xe0e040, 0x40e040, 0x40e0e0, 0x4040e0, 0xa040e0, 0x404040, 0xc0c0c0};
  for (int i = 0; i < 9; ++i) folder.addPNG("photo" + std::to_string(i) + ".png", 80 + 10 * i, 60, colours[i]);
  AppTester app;
  app.session().setPhotosFolder(folder.path());
  auto screen = open(app);
  openLibrary(app, *screen);
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "goggles/golden/library.png"));
}

// Old cameras and archives leave names that are not UTF-8.
TEST(PhotoController, ANameThatIsNotUTF8ShowsInItsDisplayFormAndThePhotoStillReads) {
  PhotoFolder folder;
  folder.addPNG("\xFF\xFE.png", 30, 20, 0x20cc20);
  AppTester app;
  app.session().setPhotosFolder(folder.path());
  auto screen = open(app);
  openLibrary(app, *screen);
  EXPECT_NO_THROW(app.session().describeTree().dump());
  pick(app, "\uFFFD\uFFFD.png");
  EXPECT_EQ(savedSize(app), CGSizeMake(30, 20));
}
