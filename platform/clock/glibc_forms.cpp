#include "platform/clock/glibc_forms.h"

#include <locale.h>

#include <chrono>
#include <clocale>
#include <ctime>
#include <string>
#include <string_view>

namespace platform {
namespace {

// strftime writes, and strptime reads, the bytes of LC_TIME's code set, which need not be
// LC_CTYPE's: with LANG=C and LC_TIME=ja_JP.UTF-8 they are UTF-8 while LC_CTYPE is ASCII. The
// conversion to and from text runs with LC_CTYPE set to the LC_TIME locale for this thread only.
class TimeCodeSet {
 public:
  TimeCodeSet() {
    const char* name = std::setlocale(LC_TIME, nullptr);
    Cache& cache = TheCache();
    if (name != nullptr && (cache.locale == nullptr || cache.name != name)) {
      if (cache.locale != nullptr) freelocale(cache.locale);
      cache.locale = newlocale(LC_CTYPE_MASK, name, nullptr);
      cache.name = cache.locale != nullptr ? name : "";
    }
    if (cache.locale != nullptr) previous_ = uselocale(cache.locale);
  }
  ~TimeCodeSet() {
    if (previous_ != nullptr) uselocale(previous_);
  }
  TimeCodeSet(const TimeCodeSet&) = delete;
  TimeCodeSet& operator=(const TimeCodeSet&) = delete;

 private:
  // Made once per LC_TIME locale, since the time is formatted every second.
  struct Cache {
    std::string name;
    locale_t locale = nullptr;
  };
  static Cache& TheCache() {
    thread_local Cache cache;
    return cache;
  }

  locale_t previous_ = nullptr;
};

Text Format(const char* format, const std::tm& when) {
  char buffer[256];
  const std::size_t length = std::strftime(buffer, sizeof buffer, format, &when);
  const TimeCodeSet code_set;
  return FromCodePage(std::string_view(buffer, length));
}

}  // namespace

Text GlibcTimeText(const TimeOfDay& time) {
  std::tm when{};
  when.tm_hour = time.hour;
  when.tm_min = time.minute;
  when.tm_sec = time.second;
  return Format("%X", when);
}

Text GlibcDateText(const Date& date) {
  std::tm when{};
  when.tm_year = date.year - 1900;
  when.tm_mon = date.month - 1;
  when.tm_mday = date.day;
  when.tm_wday = Weekday(date) - 1;
  return Format("%x", when);
}

std::optional<Date> GlibcDateFromText(const Text& text) {
  std::string bytes;
  {
    const TimeCodeSet code_set;
    bytes = ToCodePage(text);
  }
  std::tm when{};
  const char* end = strptime(bytes.c_str(), "%x", &when);
  if (end == nullptr || *end != '\0') return std::nullopt;
  const Date date{when.tm_year + 1900, when.tm_mon + 1, when.tm_mday};
  const std::chrono::year_month_day checked{std::chrono::year{date.year},
                                            std::chrono::month{static_cast<unsigned>(date.month)},
                                            std::chrono::day{static_cast<unsigned>(date.day)}};
  if (!checked.ok()) return std::nullopt;
  return date;
}

}  // namespace platform
