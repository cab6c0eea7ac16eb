// The application delegate: builds the menu and its navigation stack at launch, shows the disclaimer,
// removes the launch image after 5 s and reports the installation until the service confirms it.
#pragma once
#include <memory>
#include "ui/UIAlertView.h"
#include "ui/UIAlertViewDelegate.h"
#include "ui/UIApplication.h"
#include "ui/UIApplicationDelegate.h"

class MyView;
class NSTimer;
class NSUserDefaults;
class UIImageView;
class UINavigationController;
class UIWindow;

class KvorraAppDelegate : public UIApplicationDelegate,
                          public UIAlertViewDelegate,
                          public std::enable_shared_from_this<KvorraAppDelegate> {
 public:
  void applicationDidFinishLaunching(UIApplication& application) override;
  void applicationWillTerminate(UIApplication& application) override;
  void applicationDidReceiveMemoryWarning(UIApplication& application) override {}
  void alertViewClickedButtonAtIndex(UIAlertView& alert, int buttonIndex) override {}

  std::shared_ptr<UIWindow> window() const override { return window_; }
  void setWindow(std::shared_ptr<UIWindow> window) override { window_ = std::move(window); }
  std::shared_ptr<UINavigationController> navigationController() const { return navigationController_; }
  std::shared_ptr<MyView> contentView() const { return contentView_; }

  void tact();
  void payforInstalls();
  void tapjoy();
  void tapjoySuccess();
  void tapjoyFail() {}

 private:
  static std::string markerPath();

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<MyView> contentView_;
  std::shared_ptr<UINavigationController> navigationController_;
  std::shared_ptr<UIImageView> splash;
  std::shared_ptr<NSTimer> timer;
  NSUserDefaults* prefs = nullptr;
  bool tapjoyConnect = false;
};
