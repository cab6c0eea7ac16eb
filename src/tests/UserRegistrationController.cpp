#include "tests/UserRegistrationController.h"
#include "app/KvorraAppDelegate.h"
#include "app/MyView.h"
#include "foundation/ClassRegistry.h"
#include "foundation/Log.h"
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "foundation/Random.h"
#include "foundation/RunLoop.h"
#include "foundation/SharedAs.h"
#include "graphics/UIImage.h"
#include "sensors/UIAccelerometer.h"
#include "services/UIImagePickerController.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplication.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UINavigationController.h"
#include "ui/UIScreen.h"

namespace {
const char* const kIntro =
    "Let\u2019s get your picture.  Hold up your camera.\nThis feature of the application determines how steady you "
    "are.  Hold your camera up to take a picture by pressing \u201cTAKE MY PICTURE\u201d.\n\nPress START when you "
    "are ready to begin.";
const char* const kNoCamera = "You must really be messed up. Your device does not have a camera!";
const char* const kMugShots[] = {"mugshot-1", "mugshot-2", "mugshot-3", "mugshot-4", "mugshot-5"};
constexpr double kSampleInterval = 1.0 / 30;
constexpr double kSteadyWindow = 0.8;
constexpr double kSteadyBound = 15;  // x times 100: 0.15 g
constexpr int kSteadySamplesNeeded = 20;

// Opened by name from the hosts, as the menu would open it.
const ClassRegistry<UIViewController>::Entry registration("UserRegistrationController", [] {
  auto delegate = std::dynamic_pointer_cast<KvorraAppDelegate>(UIApplication::sharedApplication().delegate());
  return UserRegistrationController::initWithMain(delegate ? delegate->contentView() : nullptr);
});
}  // namespace

std::shared_ptr<UserRegistrationController> UserRegistrationController::initWithMain(const std::shared_ptr<MyView>& main) {
  std::shared_ptr<UserRegistrationController> controller(new UserRegistrationController());
  controller->setTitle("User Registration");
  controller->main = main;
  return controller;
}

std::shared_ptr<UserRegistrationController> UserRegistrationController::self() {
  return sharedAs<UserRegistrationController>(this);
}

std::shared_ptr<UIImage> UserRegistrationController::thumbnailImage(const std::string& name) {
  thumbnailFile = NSBundle::mainBundle().resourcePath() + "/" + name + ".png";
  thumbnail = NSFileManager::defaultManager().fileExistsAtPath(thumbnailFile)
                  ? UIImage::imageWithContentsOfFile(thumbnailFile)
                  : nullptr;
  return thumbnail;
}

void UserRegistrationController::loadView() {
  isCamera = false;
  UIAccelerometer::sharedAccelerometer().setDelegate(nullptr);
  auto root = std::make_shared<UIView>(UIScreen::mainScreen().applicationFrame());
  root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  setView(root);
  const CGSize size = root->bounds().size;

  startCamera = std::make_shared<UIImageView>(UIImage::imageNamed("camera1.PNG"));
  startCamera->setFrame(CGRectMake(0, 0, size.width, size.height + 10));
  root->addSubview(startCamera);
  photo_taken = std::make_shared<UIImageView>(thumbnailImage("mugshot-1"));
  photo_taken->setFrame(CGRectMake(0, 0, size.width, size.height + 5));
  photo_taken->setHidden(true);
  root->addSubview(photo_taken);
  notfirstTimeFlag = true;

  startButton = UIButton::buttonWithType(UIButtonType::Custom);
  startButton->setFrame(CGRectMake(75, 360, 170, 55));
  startButton->titleLabel()->setFont(UIFont::fontWithName("Arial", 27));
  startButton->setTitleColor(UIColor::blackColor(), UIControlState::Normal);
  for (auto [name, state] : {std::pair{"but_on_blank", UIControlState::Normal},
                             std::pair{"but_off_blank", UIControlState::Highlighted}}) {
    auto image = thumbnailImage(name);
    startButton->setBackgroundImage(image ? image->stretchableImageWithLeftCapWidth(6, 0) : nullptr, state);
  }
  startButton->addTarget(self(), &UserRegistrationController::start, UIControlEvents::TouchUpInside);
  startButton->setHidden(true);

  std::vector<std::shared_ptr<UIImage>> frames;
  for (int i = 1; i <= 8; ++i) frames.push_back(UIImage::imageNamed("camera" + std::to_string(i) + ".PNG"));
  startCamera->setAnimationImages(std::move(frames));

  UIAlertView::initWithTitle("", kIntro, sharedAs<UIAlertViewDelegate>(this), "OK")->show();
  loadSetting();
}

void UserRegistrationController::loadSetting() {
  count = 0;
  if (notfirstTimeFlag) {
    startButton->setTitle("Your Picture", UIControlState::Normal);
    startButton->setHidden(true);
  } else {
    startButton->setTitle("Try Again ?", UIControlState::Normal);
    startButton->setHidden(false);
  }
  view()->addSubview(startButton);
}

void UserRegistrationController::alertViewClickedButtonAtIndex(UIAlertView&, int) {
  if (!isCamera) {
    startButton->setHidden(false);
    return;
  }
  if (auto menu = main.lock()) {
    if (auto* navigation = menu->navigationController()) navigation->popViewControllerAnimated(true);
  }
}

void UserRegistrationController::start() {
  photo_taken->setHidden(true);
  if (!UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera)) {
    isCamera = true;
    startButton->setHidden(true);
    UIAlertView::initWithTitle("", kNoCamera, sharedAs<UIAlertViewDelegate>(this), "OK")->show();
    return;
  }
  auto& accelerometer = UIAccelerometer::sharedAccelerometer();
  accelerometer.setUpdateInterval(kSampleInterval);
  accelerometer.setDelegate(sharedAs<UIAccelerometerDelegate>(this));
  startButton->setHidden(true);
  startCamera->setAnimationRepeatCount(1);
  startCamera->setAnimationDuration(1.0);
  startCamera->startAnimating();
  // The run loop keeps the screen alive until the picture call has run, even after it has been left.
  RunLoop::main().schedule(kSteadyWindow, [controller = self()] { controller->setDisplayAlpha(); });
}

void UserRegistrationController::accelerometerDidAccelerate(UIAccelerometer&, const UIAcceleration& acceleration) {
  accelX = acceleration.x * 100;
  accelY = acceleration.y * 100;
  accelZ = acceleration.z * 100;
  if (!(accelX < -kSteadyBound) && !(accelX > kSteadyBound)) count += 1;
}

void UserRegistrationController::setDisplayAlpha() {
  UIAccelerometer::sharedAccelerometer().setDelegate(nullptr);
  const CGSize size = view()->bounds().size;
  startCamera->setImage(UIImage::imageNamed("camera8.PNG"));
  startCamera->setFrame(CGRectMake(0, 0, size.width, size.height + 10));
  notfirstTimeFlag = false;
  const std::uint32_t r = arc4random() % 5;
  std::string picture;
  if (count >= kSteadySamplesNeeded) {
    NSLog(" Steady perment");
    picture = "Party_shot1";
  } else {
    NSLog("Not steady hands");
    picture = kMugShots[r];
  }
  photo_taken->setImage(thumbnailImage(picture));
  photo_taken->setHidden(false);
  loadSetting();
}
