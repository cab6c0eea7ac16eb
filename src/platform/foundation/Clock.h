// The time source of the main run loop: monotonic seconds for deadlines and the device's wall clock.
#pragma once

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic seconds since the clock started; deadlines are measured on it.
  virtual double now() const = 0;
  // Seconds since 1970-01-01 UTC, as the device's calendar sees them.
  virtual double wallNow() const = 0;
  // Moves a clock that only moves when told to `t` (never back); real time moves by itself.
  virtual void stepTo(double t) {}
  // False for a clock that moves only when told to (virtual time).
  virtual bool movesByItself() const { return true; }
};
