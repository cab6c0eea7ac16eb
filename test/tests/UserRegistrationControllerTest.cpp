#include <gtest/gtest.h>
#include "harness/AppTester.h"
#include "sensors/UIAccelerometer.h"
#include "foundation/NSBundle.h"
#include "services/PictureCaptureSource.h"
#include "support/GoldenImage.h"
#include "tests/MenuRoad.h"
#include "tests/UserRegistrationController.h"

namespace {
const char* const kIntro =
    "Let\u2019s get your picture.  Hold up your camera.\nThis feature of the application determines how steady you "
    "are.  Hold your camera up to take a picture by pressing \u201cTAKE MY PICTURE\u201d.\n\nPress START when you "
    "are ready to begin.";

// A device with or without a camera (which the joke only asks about).
TesterOptions withCamera(bool present) {
  TesterOptions options;
  if (present) options.camera = std::make_shared<PictureCaptureSource>(NSBundle::mainBundle().resourcePath() + "/Default.png");
  return options;
}

// Opens the joke as the menu would and answers its intro dialog: "Your Picture" is up.
void openJoke(AppTester& app) {
  app.launch();
  app.tapAlertButton("START");
  app.advance(5.5);
  ASSERT_TRUE(app.open("UserRegistrationController"));
  app.advance(0.5);
  EXPECT_EQ(road::alertMessage(app), kIntro);
  EXPECT_FALSE(app.exists(Finder::byText("Your Picture")));
  app.tapAlertButton("OK");
}

std::string picture(AppTester& app) {
  for (const auto& view : app.findAll(Finder::byClass("UIImageView"))) {
    const std::string image = view->describedImage();
    if (image == "Party_shot1.png" || image.rfind("mugshot-", 0) == 0) return image;
  }
  return {};
}
}  // namespace

TEST(UserRegistrationController, SteadyHandsGetThePartyShot) {
  const struct {
    double x, y;
    bool steady;
  } cases[] = {{0, 0, true}, {0.15, 0, true}, {-0.15, 0, true}, {0, 1.5, true},
               {0.16, 0, false}, {-0.5, 0, false}};
  AppTester app(withCamera(true));
  openJoke(app);
  app.tap(Finder::byText("Your Picture"));
  app.advance(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
    app.tilt(c.x, c.y, -0.5);
    app.tap(Finder::byText("Try Again ?"));
    // The last picture goes at once; the button comes back with the new one after 0.8 s.
    EXPECT_EQ(picture(app), "");
    EXPECT_FALSE(app.exists(Finder::byText("Try Again ?")));
    app.advance(0.8);
    EXPECT_FALSE(UIAccelerometer::sharedAccelerometer().delegate());
    const std::string shown = picture(app);
    if (c.steady) {
      EXPECT_EQ(shown, "Party_shot1.png");
      EXPECT_EQ(app.console().back(), " Steady perment");
    } else {
      EXPECT_EQ(shown.rfind("mugshot-", 0), 0u) << shown;
      EXPECT_EQ(app.console().back(), "Not steady hands");
    }
    EXPECT_TRUE(app.exists(Finder::byText("Try Again ?")));
    app.advance(0.2);
  }
}

TEST(UserRegistrationController, CountsTheSteadySamplesOfTheFirstEightTenths) {
  const struct {
    double steadyFor;  // seconds, then the hands shake
    bool steady;
  } cases[] = {{0.5, false}, {0.75, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steadyFor);
    AppTester app(withCamera(true));
    openJoke(app);
    app.tilt(0, 0, -1);
    app.tap(Finder::byText("Your Picture"));
    EXPECT_EQ(UIAccelerometer::sharedAccelerometer().updateInterval(), 1.0 / 30);
    app.advance(c.steadyFor);
    app.tilt(0.4, 0, -1);
    app.advance(0.8 - c.steadyFor);
    EXPECT_EQ(picture(app) == "Party_shot1.png", c.steady) << picture(app);
  }
}

TEST(UserRegistrationController, PlaysTheShutterOnceAndLooksLikeThePicture) {
  AppTester app(withCamera(true));
  openJoke(app);
  app.tap(Finder::byText("Your Picture"));
  app.advance(0.4);
  EXPECT_TRUE(app.exists(Finder::byImage("camera4.PNG")));
  app.advance(0.7);
  // After one second the shutter rests on its last picture under the photo.
  EXPECT_TRUE(app.exists(Finder::byImage("camera8.PNG")));
  app.advance(1);
  EXPECT_TRUE(app.exists(Finder::byImage("camera8.PNG")));
  EXPECT_TRUE(GoldenImage::matches(app.screenshot(), "tests/golden/camera_picture.png"));
}

TEST(UserRegistrationController, WithoutACameraTauntsAndGoesBackToTheMenu) {
  AppTester app(withCamera(false));
  openJoke(app);
  app.tap(Finder::byText("Your Picture"));
  EXPECT_EQ(road::alertMessage(app), "You must really be messed up. Your device does not have a camera!");
  EXPECT_FALSE(app.exists(Finder::byText("Your Picture")));
  EXPECT_FALSE(UIAccelerometer::sharedAccelerometer().delegate());
  app.tapAlertButton("OK");
  app.advance(0.5);
  EXPECT_EQ(road::topClass(app), "MyView");
}

TEST(UserRegistrationController, AGoLeftUnderWayStillEndsAndLetsTheScreenGo) {
  AppTester app(withCamera(true));
  openJoke(app);
  std::weak_ptr<UserRegistrationController> screen = road::top<UserRegistrationController>(app);
  app.tap(Finder::byText("Your Picture"));
  road::back(app);
  EXPECT_EQ(road::topClass(app), "MyView");
  app.advance(0.5);
  EXPECT_FALSE(UIAccelerometer::sharedAccelerometer().delegate());
  app.advance(1);
  EXPECT_TRUE(screen.expired());
}
