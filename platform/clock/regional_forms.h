// The regional forms of a locale: the patterns of its short date and of its long time, in the
// forms that Windows gives for the same locale (the numeric date with a full year, the time with
// seconds by the locale's clock), with its AM and PM markers.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

// Patterns in UTF-8, in the usual letter syntax: y, M and d for the date; H (0-23), h (1-12),
// m, s and a (AM/PM) for the time; a run of a letter gives the least number of digits; text in
// single quotes, and anything that is not a letter, is shown as it stands.
struct RegionalForms {
  std::string_view date_pattern;
  std::string_view time_pattern;
  std::string_view am;
  std::string_view pm;
};

// The forms for a locale as the C library names it: "de_DE.UTF-8", "sr_RS@latin", "zh_TW".
// The code set plays no part. C and POSIX give Windows' invariant forms (12/31/2026, 19:13:05).
// Empty when the table, built from ICU's data, does not know the locale's language; the caller
// then falls back to the C library's own forms.
std::optional<RegionalForms> RegionalFormsFor(std::string_view locale_name);

// The forms of the current LC_TIME locale, looked up again only when its name changes.
std::optional<RegionalForms> RegionalFormsOfTimeLocale();

}  // namespace platform
