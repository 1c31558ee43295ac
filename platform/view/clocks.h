// The clocks the view core reads; the system's own through SystemWallClock() and
// SystemSteadyClock(), and tests set them by hand.
#pragma once

#include <cstdint>

namespace platform::view {

// A clock's reading in nanoseconds.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t NowNanoseconds() = 0;
};

// The real-time clock, precise to far below a millisecond: the clock whose seconds the clock
// face shows, counted from 1970-01-01 00:00 UTC. The desktop may set the clock at any time, so
// two readings need not be in order. clock_gettime(CLOCK_REALTIME) on Linux,
// GetSystemTimePreciseAsFileTime on Windows: the coarse clocks (std::time,
// GetSystemTimeAsFileTime) may still read the old second several milliseconds after it ended.
class WallClock : public Clock {};
WallClock& SystemWallClock();

// The clock that the form's timers are due by, counted from a fixed moment: it never jumps when
// the desktop sets the time (std::chrono::steady_clock: CLOCK_MONOTONIC on Linux).
class SteadyClock : public Clock {};
SteadyClock& SystemSteadyClock();

}  // namespace platform::view
