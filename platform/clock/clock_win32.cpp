// The clock on Windows: the system's local time and the user's regional settings, through the
// same calls that Windows programs use, so the sign shows the forms the user chose.
#include <windows.h>
// after windows.h, which it builds on
#include <oleauto.h>

#include <optional>

#include "platform/clock/clock.h"
#include "platform/clock/clock_source.h"

namespace platform {
namespace {

SYSTEMTIME LocalNow() {
  SYSTEMTIME local{};
  if (!ClockSource() && !HeldInstant()) {
    GetLocalTime(&local);
    return local;
  }
  // An instant from the clock source, or the second a view holds, is turned into local time by
  // the system's time zone.
  constexpr long long kTicksPerSecond = 10'000'000;
  constexpr long long kEpochTicks = 116'444'736'000'000'000;  // 1601-01-01 to 1970-01-01
  const std::time_t instant = ClockSource() ? ClockSource()() : *HeldInstant();
  const long long ticks = static_cast<long long>(instant) * kTicksPerSecond + kEpochTicks;
  FILETIME utc_file{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc{};
  FileTimeToSystemTime(&utc_file, &utc);
  SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
  return local;
}

SYSTEMTIME ToSystemTime(const Date& date) {
  SYSTEMTIME when{};
  when.wYear = static_cast<WORD>(date.year);
  when.wMonth = static_cast<WORD>(date.month);
  when.wDay = static_cast<WORD>(date.day);
  when.wDayOfWeek = static_cast<WORD>(Weekday(date) - 1);
  return when;
}

Text FromWide(const wchar_t* text, int length_with_nul) {
  if (length_with_nul <= 1) return {};
  return Text(reinterpret_cast<const char16_t*>(text),
              static_cast<std::size_t>(length_with_nul - 1));
}

}  // namespace

TimeOfDay CurrentTime() {
  const SYSTEMTIME now = LocalNow();
  return {now.wHour, now.wMinute, now.wSecond};
}

Date CurrentDate() {
  const SYSTEMTIME now = LocalNow();
  return {now.wYear, now.wMonth, now.wDay};
}

Text TimeText(const TimeOfDay& time) {
  SYSTEMTIME when{};
  when.wYear = 2000;  // any valid date: the time format does not show it
  when.wMonth = 1;
  when.wDay = 1;
  when.wHour = static_cast<WORD>(time.hour);
  when.wMinute = static_cast<WORD>(time.minute);
  when.wSecond = static_cast<WORD>(time.second);
  wchar_t buffer[128];
  const int length =
      GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &when, nullptr, buffer, std::size(buffer));
  return FromWide(buffer, length);
}

Text DateText(const Date& date) {
  const SYSTEMTIME when = ToSystemTime(date);
  wchar_t buffer[128];
  const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &when, nullptr,
                                     buffer, std::size(buffer), nullptr);
  return FromWide(buffer, length);
}

std::optional<Date> DateFromText(const Text& text) {
  if (text.empty()) return std::nullopt;
  // OLE Automation's parser reads dates the way the user writes them: in the order and with the
  // separators of the user's locale, and also some other common forms.
  std::wstring wide(text.begin(), text.end());
  DATE value = 0;
  if (FAILED(VarDateFromStr(wide.data(), LOCALE_USER_DEFAULT, 0, &value))) return std::nullopt;
  SYSTEMTIME when{};
  if (!VariantTimeToSystemTime(value, &when)) return std::nullopt;
  return Date{when.wYear, when.wMonth, when.wDay};
}

}  // namespace platform
