#include "sensors/UIAccelerometer.h"
#include <algorithm>
#include "foundation/LaunchContext.h"
#include "foundation/NSTimer.h"
#include "sensors/UIAccelerometerDelegate.h"

UIAccelerometer& UIAccelerometer::sharedAccelerometer() { return LaunchContext::current().part<UIAccelerometer>(); }

void UIAccelerometer::setUpdateInterval(double seconds) {
  if (seconds == updateInterval_) return;
  updateInterval_ = seconds;
  restart();
}

void UIAccelerometer::setDelegate(const std::shared_ptr<UIAccelerometerDelegate>& delegate) {
  if (delegate == delegate_.lock() && (delegate || !timer_)) return;
  delegate_ = delegate;
  restart();
}

void UIAccelerometer::setCurrentAcceleration(double x, double y, double z) {
  current_.x = x;
  current_.y = y;
  current_.z = z;
}

UIAccelerometer::~UIAccelerometer() {
  if (timer_) timer_->invalidate();
}

void UIAccelerometer::restart() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  if (delegate_.expired()) return;
  const double interval = std::max(updateInterval_, kFastestInterval);
  timer_ = NSTimer::scheduledTimerWithTimeInterval(interval, true, [this](NSTimer&) { report(); });
}

void UIAccelerometer::report() {
  auto delegate = delegate_.lock();
  if (!delegate) {
    timer_->invalidate();
    timer_.reset();
    return;
  }
  UIAcceleration sample = current_;
  sample.timestamp = RunLoop::main().now();
  delegate->accelerometerDidAccelerate(*this, sample);
}
