// The running application: its delegate, launch and termination, the key window, the status bar
// and the system's URL opener.
#pragma once
#include <memory>
#include <string>
#include "ui/UIApplicationDelegate.h"

class UIWindow;

class UIApplication {
 public:
  // This launch's application.
  static UIApplication& sharedApplication();

  const std::shared_ptr<UIApplicationDelegate>& delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<UIWindow> keyWindow() const;

  bool isStatusBarHidden() const { return statusBarHidden_; }
  // The bar appears or goes at once; `animated` makes no difference here.
  void setStatusBarHidden(bool hidden, bool animated) { statusBarHidden_ = hidden; }

  // Hands the link to the system (http, https and mailto); false when it could not be opened.
  bool openURL(const std::string& url);

 private:
  std::shared_ptr<UIApplicationDelegate> delegate_;
  bool statusBarHidden_ = false;
};
