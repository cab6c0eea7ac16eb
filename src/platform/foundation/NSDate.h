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
  // Seconds since 2001-01-01 UTC, the epoch of property lists and archives.
  static NSDate dateWithTimeIntervalSinceReferenceDate(double seconds) { return NSDate(seconds + kReferenceDate); }

  double timeIntervalSince1970() const { return seconds_; }
  double timeIntervalSinceReferenceDate() const { return seconds_ - kReferenceDate; }
  NSComparisonResult compare(const NSDate& other) const;

  auto operator<=>(const NSDate&) const = default;

 private:
  static constexpr double kReferenceDate = 978307200.0;  // 2001-01-01 in seconds since 1970
  explicit NSDate(double seconds) : seconds_(seconds) {}
  double seconds_ = 0;
};
