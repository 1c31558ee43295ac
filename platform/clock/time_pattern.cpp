#include "platform/clock/time_pattern.h"

#include <chrono>
#include <string>

namespace platform {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Calls field(letter, count) for every run of a pattern letter and literal(utf8) for the text
// between them, with quotes taken away ('' stands for one quote).
template <typename Field, typename Literal>
void WalkPattern(std::string_view pattern, Field&& field, Literal&& literal) {
  std::string text;
  auto flush = [&] {
    if (!text.empty()) literal(std::string_view(text));
    text.clear();
  };
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
        text.push_back('\'');
        i += 2;
        continue;
      }
      // Quoted text runs to the next lone quote; inside it, too, two quotes stand for one.
      for (++i; i < pattern.size(); ++i) {
        if (pattern[i] != '\'') {
          text.push_back(pattern[i]);
        } else if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
          text.push_back('\'');
          ++i;
        } else {
          ++i;
          break;
        }
      }
      continue;
    }
    if (!IsLetter(c)) {
      text.push_back(c);
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < pattern.size() && pattern[end] == c) ++end;
    flush();
    field(c, static_cast<int>(end - i));
    i = end;
  }
  flush();
}

// Most literals are ASCII separators, which need no decoding; this runs every second.
void AppendLiteral(Text& out, std::string_view utf8) {
  for (const char c : utf8) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      out += FromUtf8(utf8);
      return;
    }
  }
  out.append(utf8.begin(), utf8.end());
}

void AppendNumber(Text& out, int value, int digits) {
  const std::string number = std::to_string(value);
  if (static_cast<int>(number.size()) < digits) out.append(digits - number.size(), u'0');
  out.append(number.begin(), number.end());
}

}  // namespace

Text FormatDate(const RegionalForms& forms, const Date& date) {
  Text out;
  out.reserve(forms.date_pattern.size() + 4);
  WalkPattern(
      forms.date_pattern,
      [&](char letter, int count) {
        if (letter == 'y') AppendNumber(out, count == 2 ? date.year % 100 : date.year, count);
        if (letter == 'M') AppendNumber(out, date.month, count);
        if (letter == 'd') AppendNumber(out, date.day, count);
      },
      [&](std::string_view literal) { AppendLiteral(out, literal); });
  return out;
}

Text FormatTime(const RegionalForms& forms, const TimeOfDay& time) {
  Text out;
  out.reserve(forms.time_pattern.size() + forms.pm.size());
  WalkPattern(
      forms.time_pattern,
      [&](char letter, int count) {
        if (letter == 'H') AppendNumber(out, time.hour, count);
        // The 12-hour clock shows 12, not 0, for the first hour after midnight and noon.
        if (letter == 'h') AppendNumber(out, time.hour % 12 == 0 ? 12 : time.hour % 12, count);
        if (letter == 'm') AppendNumber(out, time.minute, count);
        if (letter == 's') AppendNumber(out, time.second, count);
        if (letter == 'a') AppendLiteral(out, time.hour < 12 ? forms.am : forms.pm);
      },
      [&](std::string_view literal) { AppendLiteral(out, literal); });
  return out;
}

std::optional<Date> ParseDate(const RegionalForms& forms, std::u16string_view text) {
  int year = 0;
  int month = 0;
  int day = 0;
  bool ok = true;
  WalkPattern(
      forms.date_pattern,
      [&](char letter, int count) {
        // As many digits as stand before the next character that is none, but at least as many
        // as the pattern pads to, and nine at most, so that no number overflows.
        int value = 0;
        std::size_t length = 0;
        while (length < text.size() && length < 9 && text[length] >= u'0' && text[length] <= u'9') {
          value = value * 10 + (text[length] - u'0');
          ++length;
        }
        const bool more_digits =
            length < text.size() && text[length] >= u'0' && text[length] <= u'9';
        if (length == 0 || static_cast<int>(length) < count || more_digits) ok = false;
        text.remove_prefix(length);
        if (letter == 'y')
          year = value;
        else if (letter == 'M')
          month = value;
        else if (letter == 'd')
          day = value;
        else
          ok = false;
      },
      [&](std::string_view literal) {
        const Text expected = FromUtf8(literal);
        if (!text.starts_with(expected)) ok = false;
        text.remove_prefix(ok ? expected.size() : text.size());
      });
  // A year past four digits would not fit the calendar's own range.
  if (!ok || !text.empty() || year < 1 || year > 9999) return std::nullopt;
  const std::chrono::year_month_day checked{std::chrono::year{year},
                                            std::chrono::month{static_cast<unsigned>(month)},
                                            std::chrono::day{static_cast<unsigned>(day)}};
  if (!checked.ok()) return std::nullopt;
  return Date{year, month, day};
}

}  // namespace platform
