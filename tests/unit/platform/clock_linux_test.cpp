// The clock on Linux: the TZ time zone and the LC_TIME locale's forms.
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <optional>

#include "platform/clock/clock.h"
#include "tests/unit/platform/clock_fixture.h"
#include "tests/unit/test_system.h"

namespace platform {
namespace {

using orvanta_test::FixedClock;

// The local time of a second is kept between the time and the date readings; a new time zone
// must not be answered from it.
TEST_F(FixedClock, ANewTimeZoneTakesEffectWithinTheSameSecond) {
  EXPECT_EQ(CurrentTime().hour, 9);
  orvanta_test::SetEnvironment("TZ", "JST-9");
  tzset();
  EXPECT_EQ(CurrentTime().hour, 18);
  orvanta_test::SetEnvironment("TZ", "HST10");
  tzset();
  const Date date = CurrentDate();
  EXPECT_EQ((std::array{date.year, date.month, date.day}), (std::array{2026, 12, 10}));
  EXPECT_EQ(CurrentTime().hour, 23);
}

TEST_F(FixedClock, RegionalFormsFollowTheLocaleAndReadBack) {
  struct Case {
    const char* locale;
    const char16_t* date;
    const char16_t* time;
  };
  const Case cases[] = {
      {"C", u"12/11/2026", u"09:05:07"},
      {"en_US.UTF-8", u"12/11/2026", u"9:05:07 AM"},
      {"de_DE.UTF-8", u"11.12.2026", u"09:05:07"},
      {"ja_JP.UTF-8", u"2026/12/11", u"9:05:07"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr) << c.locale << " is not installed";
    EXPECT_EQ(DateText(CurrentDate()), c.date) << c.locale;
    EXPECT_EQ(TimeText(CurrentTime()), c.time) << c.locale;
    const std::optional<Date> back = DateFromText(c.date);
    ASSERT_TRUE(back.has_value()) << c.locale;
    EXPECT_EQ((std::array{back->year, back->month, back->day}), (std::array{2026, 12, 11}))
        << c.locale;
  }
}

}  // namespace
}  // namespace platform
