// The real-time clock, precise to far below a millisecond: the clock whose seconds the clock
// face shows. The system's own is read through SystemWallClock(); tests set the time by hand.
#pragma once

#include <cstdint>

namespace platform::view {

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Nanoseconds since 1970-01-01 00:00 UTC. The desktop may set the clock at any time, so two
  // readings need not be in order.
  virtual std::int64_t NowNanoseconds() = 0;
};

// clock_gettime(CLOCK_REALTIME) on Linux, GetSystemTimePreciseAsFileTime on Windows: the
// coarse clocks (std::time, GetSystemTimeAsFileTime) may still read the old second several
// milliseconds after it has ended.
WallClock& SystemWallClock();

}  // namespace platform::view
