// The clock that the form's timers are due by: it never jumps when the desktop sets the time.
// The system's own is read through SystemSteadyClock(); tests move the time by hand.
#pragma once

#include <cstdint>

namespace platform::view {

class SteadyClock {
 public:
  virtual ~SteadyClock() = default;
  // Nanoseconds from a fixed moment: CLOCK_MONOTONIC on Linux, the performance counter on
  // Windows.
  virtual std::int64_t NowNanoseconds() = 0;
};

SteadyClock& SystemSteadyClock();

}  // namespace platform::view
