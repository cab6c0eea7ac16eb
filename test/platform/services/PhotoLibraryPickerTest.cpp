#include <gtest/gtest.h>
#include <filesystem>
#include "foundation/SharedAs.h"
#include "graphics/FrameBuffer.h"
#include "graphics/UIImage.h"
#include "harness/AppTester.h"
#include "services/PhotoGridCell.h"
#include "services/PhotoGridView.h"
#include "services/UIImagePickerController.h"
#include "services/UIImagePickerControllerDelegate.h"
#include "support/PhotoFolder.h"
#include "ui/UINavigationController.h"

namespace {
struct Reports : UIImagePickerControllerDelegate {
  std::shared_ptr<UIImage> picked;
  int cancels = 0;
  void imagePickerControllerDidFinishPickingImage(UIImagePickerController&, const std::shared_ptr<UIImage>& image) override {
    picked = image;
  }
  void imagePickerControllerDidCancel(UIImagePickerController&) override { ++cancels; }
};

// The library picker presented from the menu's navigation controller, slid up.
struct Picker {
  explicit Picker(const std::string& folder) {
    app.session().setPhotosFolder(folder);
    app.launch();
    picker = std::make_shared<UIImagePickerController>();
    picker->setDelegate(reports);
    app.session().navigationController()->presentModalViewController(picker, true);
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& view : app.findAll(Finder::byClass("PhotoGridCell"))) out.push_back(view->describedText());
    return out;
  }
  AppTester app;
  std::shared_ptr<Reports> reports = std::make_shared<Reports>();
  std::shared_ptr<UIImagePickerController> picker;
};
}  // namespace

TEST(PhotoLibraryPicker, SlidesUpOverTheScreenShowingTheFolderNewestFirst) {
  PhotoFolder folder;
  folder.addPNG("old.png", 40, 30, 0xff0000);
  folder.addPNG("middle.PNG", 30, 40, 0x00ff00);
  folder.addPNG("new.png", 50, 50, 0x0000ff);
  Picker p(folder.path());
  EXPECT_GT(p.picker->view()->presentationCenter().y, 480) << "still below the screen";
  p.app.advance(UIViewController::kModalTransitionDuration);
  EXPECT_EQ(p.picker->view()->frame(), CGRectMake(0, 20, 320, 460));
  EXPECT_TRUE(p.app.exists(Finder::byText("Photos")));
  EXPECT_EQ(p.names(), (std::vector<std::string>{"new.png", "middle.PNG", "old.png"}));
  for (const auto& view : p.app.findAll(Finder::byClass("PhotoGridCell"))) {
    EXPECT_EQ(view->frame().size, CGSizeMake(75, 75));
    EXPECT_TRUE(static_cast<PhotoGridCell&>(*view).thumbnail());
  }
  // A tap picks the photo under it, read in full.
  p.app.tap(p.app.find(Finder::byText("middle.PNG"))->convertPointToWindow({37, 37}));
  p.app.advance(0.01);
  ASSERT_TRUE(p.reports->picked);
  EXPECT_EQ(p.reports->picked->size(), CGSizeMake(30, 40));
}

TEST(PhotoLibraryPicker, SkipsWhatIsNoPictureWithoutFailing) {
  PhotoFolder folder;
  folder.addPNG("good.png", 20, 20, 0x808080);
  folder.addJPEG("camera.JPEG", 40, 30, 0x406080);
  folder.addFile("broken.jpg", "\xff\xd8\xff\xe0 not really a JPEG");
  folder.addFile("empty.png", "");
  folder.addFile("notes.txt", "photos are elsewhere");
  std::filesystem::create_directory(folder.path() + "/holiday.jpg");
  Picker p(folder.path());
  // The grid shows at once; what does not decode leaves it as the thumbnails come in.
  EXPECT_EQ(p.names(), (std::vector<std::string>{"empty.png", "broken.jpg", "camera.JPEG", "good.png"}));
  p.app.advance(0.5);
  EXPECT_EQ(p.names(), (std::vector<std::string>{"camera.JPEG", "good.png"}));
  EXPECT_FALSE(p.app.exists(Finder::byText("No photos in this folder")));
}

TEST(PhotoLibraryPicker, AnEmptyOrMissingFolderSaysSoAndCancelReports) {
  TempDir empty;
  for (const std::string& dir : {empty.path(), empty.path() + "/missing"}) {
    SCOPED_TRACE(dir);
    Picker p(dir);
    p.app.advance(0.5);
    EXPECT_TRUE(p.app.exists(Finder::byText("No photos in this folder")));
    p.app.tap(Finder::byText("Cancel"));
    EXPECT_EQ(p.reports->cancels, 1);
    EXPECT_FALSE(p.reports->picked);
  }
}

TEST(PhotoLibraryPicker, ScrollsByDragAndADragPicksNothing) {
  PhotoFolder folder;
  for (int i = 0; i < 40; ++i) folder.addPNG("p" + std::to_string(i) + ".png", 8, 8, 0x102030u * i);
  Picker p(folder.path());
  p.app.advance(0.5);
  auto grid = std::static_pointer_cast<PhotoGridView>(p.app.find(Finder::byClass("PhotoGridView")));
  // The content follows the finger from the first move past the slop.
  p.app.touchDown({160, 410});
  p.app.touchMove({160, 400});
  p.app.touchMove({160, 300});
  p.app.touchUp({160, 200});
  EXPECT_EQ(grid->contentOffset().y, 200);
  EXPECT_FALSE(p.reports->picked);
  // Let go past the last row, it comes back to it.
  p.app.touchDown({160, 460});
  p.app.touchMove({160, 450});
  p.app.touchMove({160, 100});
  p.app.touchUp({160, 70});
  p.app.advance(1);
  EXPECT_EQ(grid->contentOffset().y, grid->contentSize().height - grid->bounds().size.height);
}

// The grid in sight is copied in as one picture while it stands still; a thumbnail that comes in late
// shows at once all the same, in a frame drawn from its changes and in one drawn whole.
TEST(PhotoLibraryPicker, AThumbnailThatComesInLateShowsOverTheStillGrid) {
  PhotoFolder folder;
  folder.addPNG("red.png", 20, 20, 0xff0000);
  folder.addPNG("blue.png", 20, 20, 0x0000ff);
  Picker p(folder.path());
  p.app.advance(UIViewController::kModalTransitionDuration);
  const auto cells = p.app.findAll(Finder::byClass("PhotoGridCell"));
  ASSERT_EQ(cells.size(), 2u);
  auto& blue = static_cast<PhotoGridCell&>(*cells[0]);
  auto& red = static_cast<PhotoGridCell&>(*cells[1]);
  const CGPoint middle = blue.convertPointToWindow({37, 37});
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "drawn whole" : "drawn from its changes");
    const auto shown = blue.thumbnail();
    for (int frame = 0; frame < 3; ++frame) p.app.session().compose(2, whole);
    EXPECT_EQ(p.app.session().compose(2, whole).colorAt(middle).blue, 1);
    blue.setThumbnail(red.thumbnail());
    EXPECT_EQ(p.app.session().compose(2, whole).colorAt(middle).red, 1);
    blue.setThumbnail(shown);
  }
}
