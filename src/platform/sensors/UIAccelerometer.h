// The device's one accelerometer. The host feeds it the current tilt; while it has a delegate it
// reports that tilt on the main run loop every update interval, on its own timer that starts again
// whenever the interval or the delegate changes. The delegate is not kept alive: once it is gone
// the reports stop.
#pragma once
#include <memory>
#include "sensors/UIAcceleration.h"

class NSTimer;
class UIAccelerometerDelegate;

class UIAccelerometer {
 public:
  static UIAccelerometer& sharedAccelerometer();

  // Seconds between reports; 0 (or anything shorter than 0.01) means the fastest rate, 100 a second.
  double updateInterval() const { return updateInterval_; }
  void setUpdateInterval(double seconds);
  std::shared_ptr<UIAccelerometerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UIAccelerometerDelegate>& delegate);

  // The host's side: the acceleration the device feels now, in g.
  void setCurrentAcceleration(double x, double y, double z);
  UIAcceleration currentAcceleration() const { return current_; }

  ~UIAccelerometer();

  static constexpr double kFastestInterval = 0.01;

 private:
  void restart();
  void report();

  double updateInterval_ = 0;
  std::weak_ptr<UIAccelerometerDelegate> delegate_;
  UIAcceleration current_{0, 0, -1, 0};
  std::shared_ptr<NSTimer> timer_;
};
