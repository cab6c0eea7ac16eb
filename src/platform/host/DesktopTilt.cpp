#include "host/DesktopTilt.h"
#include <algorithm>
#include <cmath>

namespace {
// Moves `value` towards `target` by at most `step`.
double approach(double value, double target, double step) {
  return value < target ? std::min(target, value + step) : std::max(target, value - step);
}
}  // namespace

void DesktopTilt::beginDrag(CGPoint point) {
  dragStart_ = point;
  dragAt_ = point;
}

void DesktopTilt::moveDrag(CGPoint point) {
  if (dragStart_) dragAt_ = point;
}

void DesktopTilt::endDrag() { dragStart_.reset(); }

void DesktopTilt::setStick(double x, double y) {
  stickX_ = x;
  stickY_ = y;
}

void DesktopTilt::setSensor(std::optional<UIAcceleration> reading) { sensor_ = reading; }

void DesktopTilt::setKeys(int x, int y, bool jolt) {
  keyX_ = x;
  keyY_ = y;
  jolt_ = jolt;
  // A jolt is there at once; let go, it falls back to a lean that then eases off.
  if (jolt_) {
    leanX_ = kJolt * keyX_;
    leanY_ = kJolt * keyY_;
  } else {
    leanX_ = std::clamp(leanX_, -kLean, kLean);
    leanY_ = std::clamp(leanY_, -kLean, kLean);
  }
}

void DesktopTilt::advance(double seconds) {
  if (jolt_) return;
  const double step = kLean / kRampTime * seconds;
  leanX_ = approach(leanX_, kLean * keyX_, step);
  leanY_ = approach(leanY_, kLean * keyY_, step);
}

bool DesktopTilt::isRamping() const {
  return !jolt_ && (leanX_ != kLean * keyX_ || leanY_ != kLean * keyY_);
}

UIAcceleration DesktopTilt::acceleration(bool landscape) const {
  // Towards the screen's right and its top as the person sees it; a phone's axes read gravity, a
  // controller's sensor the push that holds it up, so the sensor's signs turn over.
  double right = leanX_ + stickX_;
  double up = leanY_ - stickY_;
  double z = -1;
  if (dragStart_) {
    right += (dragAt_.x - dragStart_->x) / kPointsPerG;
    up -= (dragAt_.y - dragStart_->y) / kPointsPerG;
  }
  if (sensor_) {
    right -= sensor_->x;
    up += sensor_->z;
    z = -sensor_->y;
  }
  // Turned for landscape, the person's right is the phone's bottom and their up the phone's right.
  if (landscape) return {up, -right, z, 0};
  return {right, up, z, 0};
}
