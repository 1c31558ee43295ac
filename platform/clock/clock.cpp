// The parts of the clock that do not depend on the system: the calendar and the clock source.
#include <chrono>
#include <utility>

#include "platform/clock/clock.h"
#include "platform/clock/clock_source.h"

namespace platform {

std::function<std::time_t()>& ClockSource() {
  static std::function<std::time_t()> source;
  return source;
}

void SetClockSource(std::function<std::time_t()> now) { ClockSource() = std::move(now); }

std::optional<std::time_t>& HeldInstant() {
  static std::optional<std::time_t> held;
  return held;
}

HeldSecond::HeldSecond(std::time_t second) : previous_(HeldInstant()) { HeldInstant() = second; }

HeldSecond::~HeldSecond() { HeldInstant() = previous_; }

int Weekday(const Date& date) {
  const std::chrono::year_month_day day{std::chrono::year{date.year},
                                        std::chrono::month{static_cast<unsigned>(date.month)},
                                        std::chrono::day{static_cast<unsigned>(date.day)}};
  return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{day}}.c_encoding()) + 1;
}

}  // namespace platform
