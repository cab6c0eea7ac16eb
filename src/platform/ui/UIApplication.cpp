#include "ui/UIApplication.h"
#include "foundation/LaunchContext.h"
#include "foundation/URLOpener.h"
#include "ui/UIWindow.h"

UIApplication& UIApplication::sharedApplication() { return LaunchContext::current().part<UIApplication>(); }

std::shared_ptr<UIWindow> UIApplication::keyWindow() const { return UIWindow::keyWindow(); }

bool UIApplication::openURL(const std::string& url) { return URLOpener::open(url); }
