// Virtual time for tests and the script host: it moves only when the run loop is told to advance.
#pragma once
#include <atomic>
#include "foundation/Clock.h"

class VirtualClock : public Clock {
 public:
  // wallStart: seconds since the epoch that the device's calendar shows at virtual time 0.
  explicit VirtualClock(double wallStart);
  double now() const override { return now_.load(); }
  double wallNow() const override { return wallStart_ + now_.load(); }
  void stepTo(double t) override {
    if (t > now_.load()) now_.store(t);
  }
  bool movesByItself() const override { return false; }

 private:
  double wallStart_;
  std::atomic<double> now_{0.0};
};
