#include "foundation/NSDateFormatter.h"
#include <gtest/gtest.h>
#include <ctime>
#include <optional>
#include "foundation/RunLoop.h"
#include "foundation/VirtualClock.h"
#include "support/ScopedEnvironment.h"

namespace {
// Runs the test in the given zone and puts the device's calendar at `now`.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) : zone_(std::in_place, "TZ", zone) { ::tzset(); }
  ~ZoneScope() {
    zone_.reset();
    ::tzset();
  }

 private:
  std::optional<ScopedEnvironment> zone_;
};

NSDateFormatter contestFormatter() {
  NSDateFormatter formatter;
  formatter.setDateStyle(NSDateFormatterShortStyle);
  formatter.setDateFormat("MM/dd/yyyy");
  return formatter;
}
}  // namespace

TEST(NSDateFormatterTest, ReadsTheContestEndAsLocalMidnight) {
  const struct {
    const char* zone;
    double expected;  // 2010-09-17 00:00 local, in seconds since the epoch
  } cases[] = {
      {"America/New_York", 1284696000},  // summer time, UTC-4
      {"Asia/Tokyo", 1284649200},        // UTC+9
      {"UTC", 1284681600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    ZoneScope zone(c.zone);
    auto end = contestFormatter().dateFromString("09/17/2010");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->timeIntervalSince1970(), c.expected);
    EXPECT_EQ(contestFormatter().stringFromDate(*end), "09/17/2010");
    EXPECT_EQ(contestFormatter().stringFromDate(NSDate::dateWithTimeIntervalSince1970(c.expected - 1)), "09/16/2010");

    // The menu compares the current date with it.
    RunLoop::main().reset(std::make_shared<VirtualClock>(c.expected - 1));
    EXPECT_EQ(NSDate::date().compare(*end), NSOrderedAscending);
    EXPECT_FALSE(NSDate::date() > *end);
    RunLoop::main().reset(std::make_shared<VirtualClock>(c.expected));
    EXPECT_EQ(NSDate::date().compare(*end), NSOrderedSame);
    RunLoop::main().advance(0.5);
    EXPECT_EQ(NSDate::date().compare(*end), NSOrderedDescending);
    EXPECT_TRUE(NSDate::date() > *end);
  }
}

TEST(NSDateFormatterTest, RejectsTextThatIsNotADateOfThePattern) {
  ZoneScope zone("Europe/Berlin");
  for (const char* text : {"", "09/17", "09-17-2010", "09/17/2010 ", "13/01/2010", "02/30/2010", "00/10/2010",
                           "ab/cd/efgh"}) {
    EXPECT_FALSE(contestFormatter().dateFromString(text)) << text;
  }
  EXPECT_TRUE(contestFormatter().dateFromString("9/7/2010"));
  EXPECT_TRUE(contestFormatter().dateFromString("02/29/2012"));
}

TEST(NSDateFormatterTest, FormatsTimesAndQuotedText) {
  ZoneScope zone("UTC");
  NSDateFormatter formatter;
  formatter.setDateFormat("yyyy-MM-dd'T'HH:mm:ss 'o''clock'");
  auto date = formatter.dateFromString("2010-09-17T08:05:03 o'clock");
  ASSERT_TRUE(date);
  EXPECT_EQ(date->timeIntervalSince1970(), 1284681600 + 8 * 3600 + 5 * 60 + 3);
  EXPECT_EQ(formatter.stringFromDate(*date), "2010-09-17T08:05:03 o'clock");

  RunLoop::main().reset(std::make_shared<VirtualClock>(1284681600));
  formatter.setDateStyle(NSDateFormatterShortStyle);
  EXPECT_EQ(formatter.stringFromDate(*date), "9/17/10");
  EXPECT_EQ(formatter.dateFromString("9/17/10")->timeIntervalSince1970(), 1284681600);
  NSDateFormatter years;
  years.setDateFormat("yyyy");
  // Two-digit years fall within the 80 years before and the 20 after the current one.
  EXPECT_EQ(years.stringFromDate(*formatter.dateFromString("1/1/29")), "2029");
  EXPECT_EQ(years.stringFromDate(*formatter.dateFromString("1/1/30")), "1930");
  formatter.setDateFormat("EEE MM");  // a field we do not know
  EXPECT_FALSE(formatter.dateFromString("Fri 09"));
}
