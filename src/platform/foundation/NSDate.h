// A moment in time, as seconds since 1970-01-01 UTC. "Now" is the main run loop's wall clock, so tests
// can set the date.
#pragma once
#include <compare>
#include "foundation/NSComparisonResult.h"

class NSDate {
 public:
  NSDate() = default;  // the epoch
  static NSDate date();
  static NSDate dateWithTimeIntervalSince1970(double seconds) { return NSDate(seconds); }

  double timeIntervalSince1970() const { return seconds_; }
  NSComparisonResult compare(const NSDate& other) const;

  auto operator<=>(const NSDate&) const = default;

 private:
  explicit NSDate(double seconds) : seconds_(seconds) {}
  double seconds_ = 0;
};
