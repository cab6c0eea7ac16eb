// The phone's 320 x 480 point screen; the application frame is what the status bar leaves free.
#pragma once
#include "graphics/Geometry.h"

class UIScreen {
 public:
  static UIScreen& mainScreen();

  CGRect bounds() const { return CGRectMake(0, 0, 320, 480); }
  // (0, 20, 320, 460) while the status bar shows, the whole screen while it is hidden.
  CGRect applicationFrame() const;

  static constexpr CGFloat kStatusBarHeight = 20;
};
