// The formatter and reader of regional patterns, on small patterns that show each rule.
#include "platform/clock/time_pattern.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

RegionalForms Forms(std::string_view date_pattern, std::string_view time_pattern = "HH:mm:ss") {
  return {date_pattern, time_pattern, "am", "pm"};
}

TEST(TimePattern, FieldsArePaddedToTheirRunAndQuotedTextStandsAsItIs) {
  struct Case {
    std::string_view pattern;
    Date date;
    const char16_t* text;
  };
  const Case cases[] = {
      {"d.M.y", {2026, 1, 5}, u"5.1.2026"},
      {"dd.MM.y", {2026, 1, 5}, u"05.01.2026"},
      {"MM/dd/yyyy", {987, 12, 31}, u"12/31/0987"},
      {"y'年'M'月'd'日'", {2026, 12, 11}, u"2026年12月11日"},
      {"d 'de' M 'y' y", {2026, 3, 4}, u"4 de 3 y 2026"},       // quoted letters are no fields
      {"d''M''y", {2026, 3, 4}, u"4'3'2026"},                   // two quotes make one
      {"d 'o''clock' M.y", {2026, 3, 4}, u"4 o'clock 3.2026"},  // also inside quotes
      {"d\xE2\x80\x8F/M\xE2\x80\x8F/y", {2026, 3, 4}, u"4\u200F/3\u200F/2026"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDate(Forms(c.pattern), c.date), c.text) << c.pattern;
    const std::optional<Date> back = ParseDate(Forms(c.pattern), c.text);
    ASSERT_TRUE(back.has_value()) << c.pattern;
    EXPECT_EQ((std::array{back->year, back->month, back->day}),
              (std::array{c.date.year, c.date.month, c.date.day}))
        << c.pattern;
  }
}

TEST(TimePattern, TheTwelveHourClockShowsTwelveAfterMidnightAndNoon) {
  struct Case {
    TimeOfDay time;
    const char16_t* twelve;
    const char16_t* twenty_four;
  };
  const Case cases[] = {
      {{0, 0, 0}, u"12:00:00 am", u"0:00:00"},     {{0, 59, 59}, u"12:59:59 am", u"0:59:59"},
      {{1, 2, 3}, u"1:02:03 am", u"1:02:03"},      {{11, 59, 59}, u"11:59:59 am", u"11:59:59"},
      {{12, 0, 0}, u"12:00:00 pm", u"12:00:00"},   {{13, 4, 5}, u"1:04:05 pm", u"13:04:05"},
      {{23, 59, 59}, u"11:59:59 pm", u"23:59:59"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatTime(Forms("y", "h:mm:ss a"), c.time), c.twelve) << c.time.hour;
    EXPECT_EQ(FormatTime(Forms("y", "H:mm:ss"), c.time), c.twenty_four) << c.time.hour;
  }
  EXPECT_EQ(FormatTime(Forms("y", "a hh:mm:ss"), {7, 8, 9}), u"am 07:08:09");
}

TEST(TimePattern, TextsThatDoNotFollowThePatternOrNameNoDayDoNotReadBack) {
  const RegionalForms forms = Forms("MM/dd/yyyy");
  for (const char16_t* text : {
           u"", u"12/11",
           u"12/11/2026 ",  // more text after the date
           u"12/11/26",     // fewer digits than the pattern pads to
           u"12-11-2026",   // another separator
           u"02/30/2026",   // no such day
           u"13/01/2026",   // no such month
           u"00/10/2026",
           u"12/11/0000",                      // no year 0
           u"12/11/9999999999",                // too many digits for a number
           u"12/11/\uFF12\uFF10\uFF12\uFF16",  // digits of another script
       }) {
    EXPECT_FALSE(ParseDate(forms, text).has_value()) << ToUtf8(text);
  }
  const std::optional<Date> leap = ParseDate(forms, u"02/29/2028");
  ASSERT_TRUE(leap.has_value());
  EXPECT_EQ(leap->day, 29);
  EXPECT_FALSE(ParseDate(forms, u"02/29/2026").has_value());
}

}  // namespace
}  // namespace platform
