// One finger on the screen. The window owns it from touch-down to touch-up.
#pragma once
#include <memory>
#include "graphics/Geometry.h"

class UIView;

enum class UITouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class UITouch {
 public:
  UITouchPhase phase = UITouchPhase::Began;
  CGPoint windowLocation;          // in window coordinates
  CGPoint previousWindowLocation;
  double timestamp = 0;
  int tapCount = 1;
  std::weak_ptr<UIView> view;      // the view that was hit at touch-down

  // The location in `view`'s coordinates (the window's when null).
  CGPoint locationInView(const UIView* view) const;
  CGPoint previousLocationInView(const UIView* view) const;
};

// The event that carries the touches of one delivery; the application reads nothing else from it.
class UIEvent {
 public:
  double timestamp = 0;
};
