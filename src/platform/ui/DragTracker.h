// One finger's drag up or down: whether it has gone past the tap slop, how far it has travelled, and
// how fast it was going when it let go. The scroll view and the picker track their fingers with it.
#pragma once
#include <utility>
#include <vector>
#include "graphics/Geometry.h"

class UITouch;

class DragTracker {
 public:
  explicit DragTracker(CGFloat slop) : slop_(slop) {}

  void begin(const UITouch& touch);
  void move(const UITouch& touch);
  // Past the slop, either way, since the touch came down.
  bool isDragging() const { return dragging_; }
  // Down the screen from where the touch came down (what a wheel's rows follow) ...
  CGFloat travel() const { return lastY_ - down_.y; }
  // ... and from where it started dragging, so that content does not jump by the slop.
  CGFloat dragTravel() const { return dragging_ ? lastY_ - dragY_ : 0; }
  // Points a second down the screen at `now`; nothing for a finger that rested before it let go.
  double velocity(double now) const;

 private:
  CGFloat slop_;
  CGPoint down_;
  CGFloat dragY_ = 0, lastY_ = 0;
  bool dragging_ = false;
  std::vector<std::pair<double, CGFloat>> samples_;  // (time, window y) of the last moves
};
