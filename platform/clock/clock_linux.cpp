// The clock on Linux: the local time zone, and the LC_TIME locale as the regional settings.
#include <chrono>
#include <clocale>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "platform/clock/clock.h"
#include "platform/clock/glibc_forms.h"
#include "platform/clock/local_time.h"
#include "platform/clock/regional_forms.h"
#include "platform/clock/time_pattern.h"

namespace platform {
namespace {

// The name of the locale that shapes a date text: LC_TIME writes it, reads it and, for the C
// library's forms, gives the code set of its bytes.
struct DateLocale {
  std::string time;

  static DateLocale Current() { return {std::setlocale(LC_TIME, nullptr)}; }
  // Compared with the name in place, without copying it, since this runs every second.
  bool IsCurrent() const { return time == std::setlocale(LC_TIME, nullptr); }
};

// The clock asks for the same date text, and reads the same text back, on every tick, while
// the answer changes once a day. The last answer is kept with what it was made from.
struct LastDateText {
  Date date;
  DateLocale locale;
  Text text;
  bool valid = false;
};

struct LastDateRead {
  Text text;
  DateLocale locale;
  std::optional<Date> date;
  bool valid = false;
};

bool SameDate(const Date& a, const Date& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The forms that Windows gives for the locale, from the table built from ICU's data; a locale
// whose language ICU does not know keeps the C library's forms.
Text FormatDate(const Date& date) {
  const std::optional<RegionalForms> forms = RegionalFormsOfTimeLocale();
  return forms ? platform::FormatDate(*forms, date) : GlibcDateText(date);
}

std::optional<Date> ReadDate(const Text& text) {
  const std::optional<RegionalForms> forms = RegionalFormsOfTimeLocale();
  return forms ? ParseDate(*forms, text) : GlibcDateFromText(text);
}

}  // namespace

TimeOfDay CurrentTime() {
  const std::tm now = LocalNow();
  return {now.tm_hour, now.tm_min, now.tm_sec};
}

Date CurrentDate() {
  const std::tm now = LocalNow();
  return {now.tm_year + 1900, now.tm_mon + 1, now.tm_mday};
}

Text TimeText(const TimeOfDay& time) {
  const std::optional<RegionalForms> forms = RegionalFormsOfTimeLocale();
  return forms ? FormatTime(*forms, time) : GlibcTimeText(time);
}

Text DateText(const Date& date) {
  thread_local LastDateText last;
  if (!last.valid || !SameDate(last.date, date) || !last.locale.IsCurrent()) {
    last = LastDateText{date, DateLocale::Current(), FormatDate(date), true};
  }
  return last.text;
}

std::optional<Date> DateFromText(const Text& text) {
  thread_local LastDateRead last;
  if (!last.valid || last.text != text || !last.locale.IsCurrent()) {
    last = LastDateRead{text, DateLocale::Current(), ReadDate(text), true};
  }
  return last.date;
}

}  // namespace platform
