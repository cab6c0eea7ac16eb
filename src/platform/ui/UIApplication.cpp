#include "ui/UIApplication.h"
#include "foundation/URLOpener.h"
#include "sensors/UIAccelerometer.h"
#include "ui/UIAlertView.h"
#include "ui/UIApplicationDelegate.h"
#include "ui/UIScreen.h"
#include "ui/UIWindow.h"
#include "ui/ViewAnimator.h"

UIApplication& UIApplication::sharedApplication() {
  static UIApplication application;
  return application;
}

void UIApplication::launch(std::shared_ptr<UIApplicationDelegate> delegate) {
  delegate_ = std::move(delegate);
  if (!delegate_) return;
  delegate_->setWindow(std::make_shared<UIWindow>(UIScreen::mainScreen().bounds()));
  delegate_->applicationDidFinishLaunching(*this);
}

void UIApplication::terminate() {
  if (auto delegate = delegate_) delegate->applicationWillTerminate(*this);
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const { return UIWindow::keyWindow(); }

bool UIApplication::openURL(const std::string& url) { return URLOpener::open(url); }

void UIApplication::reset() {
  UIAlertView::discardAll();
  ViewAnimator::shared().reset();
  UIAccelerometer::sharedAccelerometer().reset();
  UIWindow::clearKeyWindow();
  delegate_.reset();  // its window and screens go with it
  statusBarHidden_ = false;
}
