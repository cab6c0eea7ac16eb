#include <gtest/gtest.h>
#include <atomic>
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "goggles/GogglesRoad.h"
#include "graphics/ImageBitmap.h"
#include "graphics/UIImage.h"
#include "services/PictureCaptureSource.h"
#include "ui/UIWindow.h"

using namespace goggles;

namespace {
std::string bundlePicture(const std::string& name) { return NSBundle::mainBundle().resourcePath() + "/" + name; }

// A camera that gives `frames` pictures and then fails, as one that is pulled out does.
class FailingCamera : public VideoCaptureSource {
 public:
  explicit FailingCamera(int frames, std::shared_ptr<UIImage> picture = nullptr)
      : frames_(frames), picture_(picture ? std::move(picture) : UIImage::imageWithContentsOfFile(bundlePicture("verdict-2.png"))) {}
  std::unique_ptr<Capture> startCapture(std::string& error) override { return std::make_unique<Frames>(picture_, frames_); }

 private:
  struct Frames : Capture {
    Frames(std::shared_ptr<UIImage> picture, int left) : picture(std::move(picture)), left(left) {}
    std::shared_ptr<UIImage> read(std::string& error) override {
      if (left-- > 0) return picture;
      error = "the camera was unplugged";
      return nullptr;
    }
    void cancel() override {}
    std::shared_ptr<UIImage> picture;
    std::atomic<int> left;
  };
  int frames_;
  std::shared_ptr<UIImage> picture_;
};

TesterOptions withCamera(std::shared_ptr<VideoCaptureSource> camera) {
  TesterOptions options;
  options.camera = std::move(camera);
  return options;
}

bool pickerInWindow(AppTester& app) { return app.exists(Finder::byClass("CameraShutterButton")); }

// Gender, 3 drinks and the camera: the picker's view is in the window with its first frame.
void openCamera(AppTester& app, BeerGoogle& screen) {
  touch(app, screen, kMale);
  slide(app, screen, 3);
  touch(app, screen, kCamera);
  app.advance(0.3);
  ASSERT_TRUE(pickerInWindow(app));
  app.advance(0.1);
}
}  // namespace

TEST(CameraPicker, TakesTheFrameOnScreenWithoutAFile) {
  AppTester app(withCamera(std::make_shared<PictureCaptureSource>(bundlePicture("verdict-4.png"))));
  auto screen = open(app);
  openCamera(app, *screen);
  // Added to the window itself, on top of everything, not pushed.
  EXPECT_EQ(app.session().window().subviews().back()->viewController()->className(), std::string("RootViewController"));
  EXPECT_EQ(road::topClass(app), "BeerGoogle");
  app.tap(Finder::byClass("CameraShutterButton"));
  EXPECT_FALSE(pickerInWindow(app));
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(screen->copies()[i]->image()->name(), "verdict-4.png");
  EXPECT_EQ(screen->copies()[0]->alpha(), 1);
  EXPECT_EQ(screen->copies()[2]->alpha(), 0.3f);
  EXPECT_FALSE(NSFileManager::defaultManager().fileExistsAtPath(app.documentsPath("PhotoName.png")));
  EXPECT_EQ(strfromAlbum.get(), "");
}

TEST(CameraPicker, AFrameOfAnotherShapeShowsWholeAndUnstretched) {
  const struct {
    int width, height;
    CGRect shown;  // in the picker's 320 x 460 view
  } cases[] = {{640, 480, CGRectMake(0, 110, 320, 240)}, {300, 600, CGRectMake(45, 0, 230, 460)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const std::vector<unsigned char> grey(static_cast<std::size_t>(c.width * c.height * 3), 128);
    auto picture = UIImage::imageWithBitmap(ImageBitmap::fromRGB(grey.data(), c.width, c.height, c.width * 3), "webcam");
    AppTester app(withCamera(std::make_shared<FailingCamera>(1000, picture)));
    auto screen = open(app);
    openCamera(app, *screen);
    const auto preview = app.find(Finder::byImage("webcam"));
    ASSERT_TRUE(preview);
    const CGRect frame = preview->frame();
    EXPECT_NEAR(frame.origin.x, c.shown.origin.x, 0.01);
    EXPECT_NEAR(frame.origin.y, c.shown.origin.y, 0.01);
    EXPECT_NEAR(frame.size.width, c.shown.size.width, 0.01);
    EXPECT_NEAR(frame.size.height, c.shown.size.height, 0.01);
  }
}

TEST(CameraPicker, CancelTakesItsViewAwayAndReturnsToSetup) {
  AppTester app(withCamera(std::make_shared<PictureCaptureSource>(bundlePicture("verdict-4.png"))));
  auto screen = open(app);
  openCamera(app, *screen);
  app.tap(Finder::byText("Cancel"));
  EXPECT_FALSE(pickerInWindow(app));
  EXPECT_TRUE(app.exists(Finder::byImage("camera.png")));
  EXPECT_FALSE(timerbar.get()->isHidden());
  EXPECT_EQ(timerbar.get()->value(), 0);
}

TEST(CameraPicker, ACameraFailingMidPreviewEndsAsACancelAndSaysWhy) {
  AppTester app(withCamera(std::make_shared<FailingCamera>(5)));
  auto screen = open(app);
  openCamera(app, *screen);
  EXPECT_TRUE(pickerInWindow(app));
  app.advance(1);
  EXPECT_FALSE(pickerInWindow(app));
  EXPECT_TRUE(app.consoleContains("Camera stopped: the camera was unplugged"));
  EXPECT_TRUE(app.exists(Finder::byImage("camera.png")));
}

TEST(CameraPicker, ACameraThatCannotStartEndsAsACancel) {
  AppTester app(withCamera(std::make_shared<PictureCaptureSource>("/nonexistent/frame.png")));
  auto screen = open(app);
  touch(app, *screen, kMale);
  slide(app, *screen, 3);
  touch(app, *screen, kCamera);
  app.advance(0.5);
  EXPECT_FALSE(pickerInWindow(app));
  EXPECT_TRUE(app.consoleContains("Camera stopped: cannot read the picture /nonexistent/frame.png"));
}

TEST(CameraPicker, ACameraSwitchedOffOrReplacedWhileOpenEndsAsACancelAtOnce) {
  const struct {
    const char* what;
    bool replaced;
    const char* line;
  } cases[] = {{"camera off", false, "Camera stopped: the camera was switched off"},
               {"camera FILE2", true, "Camera stopped: another camera took its place"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AppTester app(withCamera(std::make_shared<PictureCaptureSource>(bundlePicture("verdict-4.png"))));
    auto screen = open(app);
    openCamera(app, *screen);
    app.session().setCamera(c.replaced ? std::make_shared<PictureCaptureSource>(bundlePicture("verdict-2.png")) : nullptr);
    // Before any further frame: no old picture and no shutter left to take it.
    EXPECT_FALSE(pickerInWindow(app));
    EXPECT_TRUE(app.consoleContains(c.line));
    EXPECT_TRUE(app.exists(Finder::byImage("camera.png")));
    EXPECT_FALSE(timerbar.get()->isHidden());
    app.advance(1);
    EXPECT_EQ(screen->copies()[0]->alpha(), 0);
  }
}
