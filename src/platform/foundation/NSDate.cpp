#include "foundation/NSDate.h"
#include "foundation/RunLoop.h"

NSDate NSDate::date() { return NSDate(RunLoop::main().clock().wallNow()); }

NSComparisonResult NSDate::compare(const NSDate& other) const {
  if (seconds_ < other.seconds_) return NSOrderedAscending;
  if (seconds_ > other.seconds_) return NSOrderedDescending;
  return NSOrderedSame;
}
