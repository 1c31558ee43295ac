// The regional forms against the reference table of what Windows shows (made by the probe in
// tests/data/windows_forms), and the look-up of a locale by the C library's name.
#include "platform/clock/regional_forms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock/time_pattern.h"

namespace platform {
namespace {

struct WindowsCase {
  std::string locale;  // the C library's name
  std::string windows_locale;
  Date date;
  TimeOfDay time;
  std::string date_text;
  std::string time_text;
};

std::vector<WindowsCase> ReadWindowsTable() {
  std::ifstream in(ORVANTA_WINDOWS_FORMS_TABLE);
  std::vector<WindowsCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    WindowsCase c;
    std::string instant;
    std::getline(fields, c.locale, '\t');
    std::getline(fields, c.windows_locale, '\t');
    std::getline(fields, instant, '\t');
    std::getline(fields, c.date_text, '\t');
    std::getline(fields, c.time_text, '\t');
    if (std::sscanf(instant.c_str(), "%d-%d-%dT%d:%d:%d", &c.date.year, &c.date.month, &c.date.day,
                    &c.time.hour, &c.time.minute, &c.time.second) != 6) {
      ADD_FAILURE() << "unreadable line: " << line;
      continue;
    }
    cases.push_back(c);
  }
  return cases;
}

// Where wine's answer differs from Windows' own, the case expects Windows'. Wine names AM and PM
// in Latin letters for Korean, where Windows and CLDR write 오전 and 오후.
struct WineQuirk {
  std::string locale;
  std::string wine_time;
  std::string windows_time;
};
const WineQuirk kWineQuirks[] = {
    {"ko_KR", "PM 7:13:05", "오후 7:13:05"},
    {"ko_KR", "AM 7:08:09", "오전 7:08:09"},
    {"ko_KR", "AM 12:30:00", "오전 12:30:00"},
};

std::string ExpectedTime(const WindowsCase& c) {
  for (const WineQuirk& quirk : kWineQuirks) {
    if (quirk.locale == c.locale && quirk.wine_time == c.time_text) return quirk.windows_time;
  }
  return c.time_text;
}

TEST(RegionalForms, EqualWindowsFormsAndReadBack) {
  const std::vector<WindowsCase> cases = ReadWindowsTable();
  ASSERT_GE(cases.size(), 60u) << "the table " << ORVANTA_WINDOWS_FORMS_TABLE << " is short";
  for (const WindowsCase& c : cases) {
    SCOPED_TRACE(c.locale + " (" + c.windows_locale + ") " + c.date_text + " " + c.time_text);
    for (const std::string& name : {c.locale, c.locale + ".UTF-8"}) {
      const std::optional<RegionalForms> forms = RegionalFormsFor(name);
      ASSERT_TRUE(forms.has_value()) << name;
      const Text date_text = FormatDate(*forms, c.date);
      EXPECT_EQ(ToUtf8(date_text), c.date_text) << name;
      EXPECT_EQ(ToUtf8(FormatTime(*forms, c.time)), ExpectedTime(c)) << name;
      const std::optional<Date> back = ParseDate(*forms, date_text);
      ASSERT_TRUE(back.has_value()) << name;
      EXPECT_EQ((std::array{back->year, back->month, back->day}),
                (std::array{c.date.year, c.date.month, c.date.day}))
          << name;
    }
  }
}

TEST(RegionalForms, TheTableCoversTheKindsOfLocaleItShouldAndEveryQuirkIsInIt) {
  const std::vector<WindowsCase> cases = ReadWindowsTable();
  for (const char* locale :
       {"C", "de_DE", "pl_PL", "zh_CN", "ja_JP", "ko_KR", "he_IL", "ar_EG", "hi_IN"}) {
    EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [&](const WindowsCase& c) {
      return c.locale == locale;
    })) << locale;
  }
  // A quirk that the table no longer shows (a newer wine) must be dropped here, not kept silently.
  for (const WineQuirk& quirk : kWineQuirks) {
    EXPECT_TRUE(std::any_of(cases.begin(), cases.end(),
                            [&](const WindowsCase& c) {
                              return c.locale == quirk.locale && c.time_text == quirk.wine_time;
                            }))
        << quirk.locale << " " << quirk.wine_time;
  }
}

// How a C library locale name finds its forms. Each case names another locale whose forms it
// must share, or none where the sign falls back to the C library's own forms.
TEST(RegionalForms, LocaleNamesOfTheCLibraryFindTheirForms) {
  struct Case {
    const char* name;
    const char* same_as;  // nullptr: no forms of the table
  };
  const Case cases[] = {
      {"de_DE.UTF-8", "de_DE"},
      {"de_DE.ISO-8859-1", "de_DE"},
      {"de_DE@euro", "de_DE"},
      {"ja_JP.eucJP", "ja_JP"},
      {"C.UTF-8", "C"},
      {"POSIX", "C"},
      {"zh_TW", "zh_Hant_TW"},  // ICU names the script the C library leaves out
      {"zh_HK.UTF-8", "zh_Hant_HK"},
      {"sr_RS@latin", "sr_Latn_RS"},
      {"sr_RS", "sr_Cyrl_RS"},
      {"uz_UZ@cyrillic", "uz_Cyrl_UZ"},
      {"de_ZZ.UTF-8", "de"},  // a region without forms of its own takes the language's
      {"xx_YY.UTF-8", nullptr},
      {"be_BY@latin", nullptr},  // never shown in the usual script instead
      {"", nullptr},
      {".UTF-8", nullptr},
  };
  auto same = [](const RegionalForms& a, const RegionalForms& b) {
    return a.date_pattern == b.date_pattern && a.time_pattern == b.time_pattern && a.am == b.am &&
           a.pm == b.pm;
  };
  for (const Case& c : cases) {
    const std::optional<RegionalForms> forms = RegionalFormsFor(c.name);
    if (c.same_as == nullptr) {
      EXPECT_FALSE(forms.has_value()) << c.name;
      continue;
    }
    const std::optional<RegionalForms> expected = RegionalFormsFor(c.same_as);
    ASSERT_TRUE(expected.has_value()) << c.same_as;
    ASSERT_TRUE(forms.has_value()) << c.name;
    EXPECT_TRUE(same(*forms, *expected)) << c.name;
  }
  // Uzbek shows AM and PM in Latin or Cyrillic letters: the script must be heeded.
  EXPECT_EQ(RegionalFormsFor("uz_UZ")->am, "TO");
  EXPECT_EQ(RegionalFormsFor("uz_UZ@cyrillic")->am, "ТО");
}

}  // namespace
}  // namespace platform
