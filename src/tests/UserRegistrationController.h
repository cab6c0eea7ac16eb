// The camera steadiness joke: the player holds the device up and touches the button; a shutter
// plays for a second while the accelerometer counts how steady the first 0.8 s were, then a canned
// "photo" shows: a party shot for steady hands, else one of five mug shots. Without a camera the
// player is taunted and sent back to the menu. Nothing opens it but the hosts' `open` command.
#pragma once
#include <memory>
#include <string>
#include "sensors/UIAccelerometerDelegate.h"
#include "ui/UIAlertViewDelegate.h"
#include "ui/UITextViewDelegate.h"
#include "ui/UIViewController.h"

class MyView;
class UIButton;
class UIImage;
class UIImageView;

class UserRegistrationController : public UIViewController,
                                   public UITextViewDelegate,
                                   public UIAccelerometerDelegate,
                                   public UIAlertViewDelegate {
 public:
  static std::shared_ptr<UserRegistrationController> initWithMain(const std::shared_ptr<MyView>& main);
  const char* className() const override { return "UserRegistrationController"; }

  void loadView() override;
  void alertViewClickedButtonAtIndex(UIAlertView& alertView, int buttonIndex) override;
  void accelerometerDidAccelerate(UIAccelerometer& accelerometer, const UIAcceleration& acceleration) override;

  void start();
  void setDisplayAlpha();
  void loadSetting();
  // The bundle picture "<name>.png" read from its file, or null when there is none.
  std::shared_ptr<UIImage> thumbnailImage(const std::string& name);

 private:
  UserRegistrationController() = default;
  std::shared_ptr<UserRegistrationController> self();

  std::shared_ptr<UIButton> startButton;
  std::shared_ptr<UIImageView> startCamera;
  double accelX = 0, accelY = 0, accelZ = 0;
  std::shared_ptr<UIImageView> photo_taken;
  bool notfirstTimeFlag = false;
  int count = 0;
  std::weak_ptr<MyView> main;
  bool isCamera = false;
  std::shared_ptr<UIImage> thumbnail;
  std::string thumbnailFile;
};
