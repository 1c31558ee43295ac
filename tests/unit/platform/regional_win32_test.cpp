// The user's regional settings on Windows: the date and time forms and the ANSI code page come
// from the system, which wine sets from LANG. CTest runs this program once per locale and names
// the locale it expects in ORVANTA_EXPECTED_LOCALE.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/app/app.h"
#include "platform/clock/clock.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "tests/unit/files/temp_folder.h"

namespace platform {
namespace {

struct Regional {
  const char* locale;
  unsigned code_page;
  const char16_t* date;  // 2026-12-11
  const char16_t* time;  // 09:05:07
  const char16_t* text;  // a line of this locale's writing
  const char* bytes;     // that line in the code page
  const char* mixed;     // kMixedLine in the code page
};

// 一 is in the Japanese code page only; neither code page holds the snowman, and ō must not
// turn into a plain o, a different letter, as the system's best fit would have it.
constexpr char16_t kMixedLine[] = u"\u4E00\u2603\u014D";

const Regional kLocales[] = {
    {"ja-JP", 932, u"2026/12/11", u"9:05:07", u"時計 ディスク",
     "\x8E\x9E\x8C\x76 \x83\x66\x83\x42\x83\x58\x83\x4E", "\x88\xEA??"},
    {"de-DE", 1252, u"11.12.2026", u"09:05:07", u"Größe", "Gr\xF6\xDF\x65", "???"},
    {"en-US", 1252, u"12/11/2026", u"9:05:07 AM", u"caf\u00E9 \u00BD", "caf\xE9 \xBD", "???"},
};

// The row of the locale that this run is for.
const Regional& ThisLocale() {
  const char* expected = std::getenv("ORVANTA_EXPECTED_LOCALE");
  if (expected == nullptr) throw std::runtime_error("ORVANTA_EXPECTED_LOCALE is not set");
  for (const Regional& regional : kLocales) {
    if (std::string(regional.locale) == expected) return regional;
  }
  throw std::runtime_error(std::string("no cases for ") + expected);
}

TEST(Regional, TheSystemHasTheLocaleThatLangAskedFor) {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  ASSERT_GT(GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH), 0);
  const Text user(name, name + wcslen(name));
  EXPECT_EQ(ToUtf8(user), ThisLocale().locale);
  EXPECT_EQ(GetACP(), ThisLocale().code_page);
}

TEST(Regional, DateAndTimeTakeTheUsersFormsAndTheDateReadsBack) {
  const Regional& regional = ThisLocale();
  EXPECT_EQ(ToUtf8(DateText({2026, 12, 11})), ToUtf8(regional.date));
  EXPECT_EQ(ToUtf8(TimeText({9, 5, 7})), ToUtf8(regional.time));
  const std::optional<Date> back = DateFromText(regional.date);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ((std::array{back->year, back->month, back->day}), (std::array{2026, 12, 11}));
  EXPECT_FALSE(DateFromText(u"2026/13/45").has_value());
}

TEST(Regional, LineFilesAreWrittenAndReadInTheAnsiCodePage) {
  const Regional& regional = ThisLocale();
  orvanta_test::TempFolder folder;
  Open(folder.Text("setting.dat"), FileMode::kOutput, 1);
  PrintLine(1, regional.text);
  PrintLine(1, kMixedLine);
  Close(1);
  EXPECT_EQ(folder.Read("setting.dat"),
            std::string(regional.bytes) + "\r\n" + regional.mixed + "\r\n");

  Open(folder.Text("setting.dat"), FileMode::kInput, 1);
  EXPECT_EQ(ToUtf8(LineInput(1)), ToUtf8(regional.text));
  Close(1);
}

}  // namespace
}  // namespace platform
