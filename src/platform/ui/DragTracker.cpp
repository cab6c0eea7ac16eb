/*
 * Keeps the touch's start, its latest position and a short trail of timed positions. begin must
 * run first, because velocity reads both ends of the trail without checking that it is empty.
 */
#include "ui/DragTracker.h"
#include <algorithm>
#include <cmath>
#include "ui/UITouch.h"

namespace {
constexpr double kVelocityWindow = 0.1;  // the moves that count for the speed at release
}  // namespace

void DragTracker::begin(const UITouch& touch) {
  down_ = touch.windowLocation;
  dragY_ = lastY_ = down_.y;
  dragging_ = false;
  samples_.assign({{touch.timestamp, lastY_}});
}

void DragTracker::move(const UITouch& touch) {
  const CGPoint p = touch.windowLocation;
  lastY_ = p.y;
  if (!dragging_) {
    if (std::max(std::fabs(p.x - down_.x), std::fabs(p.y - down_.y)) < slop_) return;
    dragging_ = true;
    dragY_ = p.y;
  }
  samples_.push_back({touch.timestamp, p.y});
  // Two samples stay however old they are, so sparse moves still give a speed.
  while (samples_.size() > 2 && touch.timestamp - samples_.front().first > kVelocityWindow) {
    samples_.erase(samples_.begin());
  }
}

double DragTracker::velocity(double now) const {
  const auto& first = samples_.front();
  const auto& last = samples_.back();
  // Equal times would divide by zero.
  if (last.first <= first.first || now - last.first > kVelocityWindow) return 0;
  return (last.second - first.second) / (last.first - first.first);
}
