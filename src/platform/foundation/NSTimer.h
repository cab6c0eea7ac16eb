// A main-run-loop timer. The run loop keeps a valid timer alive, and the timer keeps whatever its
// callback captured alive, as the phone's timers retain their target.
#pragma once
#include <functional>
#include <memory>
#include "foundation/KeptBy.h"
#include "foundation/RunLoop.h"

class NSTimer : public std::enable_shared_from_this<NSTimer> {
 public:
  using Callback = std::function<void(NSTimer&)>;

  static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, bool repeats, Callback callback);
  // A timer that its target keeps (see keptBy).
  template <class T>
  static std::shared_ptr<NSTimer> scheduledTimerKeptBy(const std::shared_ptr<T>& target, double interval, bool repeats,
                                                       void (T::*step)()) {
    return scheduledTimerWithTimeInterval(interval, repeats, keptBy(target, step));
  }

  void invalidate();
  bool isValid() const { return valid_; }
  double timeInterval() const { return interval_; }

 private:
  NSTimer(double interval, bool repeats, Callback callback);
  void arm();

  double interval_;
  bool repeats_;
  Callback callback_;
  bool valid_ = true;
  double start_ = 0;
  long fired_ = 0;
  RunLoop::TaskId task_ = 0;
};
