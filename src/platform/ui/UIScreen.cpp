#include "ui/UIScreen.h"
#include "ui/UIApplication.h"

UIScreen& UIScreen::mainScreen() {
  static UIScreen screen;
  return screen;
}

CGRect UIScreen::applicationFrame() const {
  if (UIApplication::sharedApplication().isStatusBarHidden()) return bounds();
  return CGRectMake(0, kStatusBarHeight, 320, 480 - kStatusBarHeight);
}
