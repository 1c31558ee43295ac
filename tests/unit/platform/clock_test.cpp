/*
 * Tests the date and time helpers: weekday numbering, reading the current time and date through
 * the replaceable clock source of the FixedClock fixture, and rejection of texts that are not
 * valid dates.
 */
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/unit/platform/clock_fixture.h"

namespace platform {
namespace {

using orvanta_test::FixedClock;

// Weekday numbers run from 1 for Sunday to 7 for Saturday. 2026-12-13 gives 1 and 2026-12-11 gives
// 6; 1970-01-01 is a Thursday, 5.
TEST(Clock, WeekdayCountsFromSunday) {
  struct Case {
    Date date;
    int weekday;
  };
  const Case cases[] = {
      {{2026, 12, 13}, 1}, {{2026, 12, 14}, 2}, {{2026, 12, 15}, 3},
      {{2026, 12, 16}, 4}, {{2026, 12, 17}, 5}, {{2026, 12, 11}, 6},
      {{2026, 12, 12}, 7}, {{2000, 2, 29}, 3},  // a leap day of a century year
      {{1970, 1, 1}, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Weekday(c.date), c.weekday)
        << c.date.year << "-" << c.date.month << "-" << c.date.day;
  }
}

// The fixture's source returns 1796979907 with TZ=UTC, which must split into 09:05:07 on
// 2026-12-11.
TEST_F(FixedClock, TimeAndDateAreReadFromTheClockSource) {
  const TimeOfDay time = CurrentTime();
  const Date date = CurrentDate();
  EXPECT_EQ((std::array{time.hour, time.minute, time.second}), (std::array{9, 5, 7}));
  EXPECT_EQ((std::array{date.year, date.month, date.day}), (std::array{2026, 12, 11}));
}

// The rejected texts are empty, out of range, trailing extra text, and a day the month lacks.
TEST_F(FixedClock, TextsThatAreNoDateDoNotReadBack) {
  for (const char16_t* text : {u"", u"13/45/2026", u"12/11/2026 extra", u"02/30/2026"}) {
    EXPECT_FALSE(DateFromText(text).has_value()) << ToUtf8(text);
  }
}

}  // namespace
}  // namespace platform
