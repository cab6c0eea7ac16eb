// Dates to and from text in the device's locale and time zone (the process's local zone, TZ).
// Patterns: yyyy, yy, MM, M, dd, d, HH, mm, ss and literal characters ('quoted' text too).
#pragma once
#include <optional>
#include <string>
#include "foundation/NSDate.h"

enum NSDateFormatterStyle { NSDateFormatterNoStyle, NSDateFormatterShortStyle };

class NSDateFormatter {
 public:
  // The short style is the device's short date pattern ("M/d/yy"); a later setDateFormat replaces it.
  void setDateStyle(NSDateFormatterStyle style);
  void setDateFormat(std::string format) { format_ = std::move(format); }
  const std::string& dateFormat() const { return format_; }

  // The whole text must match the pattern and name a real local time; fields not in the pattern are
  // those of 2000-01-01 00:00 (a pattern of only a date gives its midnight).
  std::optional<NSDate> dateFromString(const std::string& text) const;
  std::string stringFromDate(const NSDate& date) const;

 private:
  std::string format_;
};
