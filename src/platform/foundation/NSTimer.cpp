#include "foundation/NSTimer.h"

NSTimer::NSTimer(double interval, bool repeats, Callback callback)
    // A non-positive interval means the shortest one, a tenth of a millisecond, as on the phone.
    : interval_(interval > 0 ? interval : 0.0001), repeats_(repeats), callback_(std::move(callback)) {}

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(double interval, bool repeats, Callback callback) {
  std::shared_ptr<NSTimer> timer(new NSTimer(interval, repeats, std::move(callback)));
  timer->start_ = RunLoop::main().now();
  timer->arm();
  return timer;
}

void NSTimer::arm() {
  // Fire dates are start + n * interval, so a repeating timer never drifts; missed ones are skipped.
  auto& loop = RunLoop::main();
  double next = start_ + interval_ * static_cast<double>(fired_ + 1);
  const double now = loop.now();
  while (next < now - interval_) next += interval_, ++fired_;
  task_ = loop.schedule(next - now, [self = shared_from_this()] {
    if (!self->valid_) return;
    ++self->fired_;
    if (self->repeats_) {
      self->arm();
    } else {
      self->valid_ = false;
    }
    auto callback = self->callback_;  // the callback may invalidate the timer and drop its own copy
    callback(*self);
    if (!self->valid_) self->callback_ = nullptr;
  });
}

void NSTimer::invalidate() {
  if (!valid_) return;
  valid_ = false;
  callback_ = nullptr;
  RunLoop::main().cancel(task_);
}
