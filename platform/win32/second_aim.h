// When a whole-second timer ticks on Windows: on the wall clock's second, not at a phase set by
// the instant the program started.
//
// A window timer armed once with 1000 ms keeps the phase of its start, so the time label would
// change up to a second after the clock does, and a tick near the boundary would read the old
// second once and the new one the next time. Instead each tick is armed as a one-shot timer
// aimed at the next boundary of the precise system time, and runs only once that boundary has
// passed: a wake-up that comes early waits for the rest, so the clock read in the tick always
// shows the aimed second, and a late tick or a clock that was set re-aims at once.
#pragma once

#include <cstdint>

namespace platform::win32 {

// Times are FILETIME counts: 100 ns units.
class SecondAim {
 public:
  static constexpr std::int64_t kUnitsPerSecond = 10'000'000;
  static constexpr std::int64_t kUnitsPerMs = 10'000;

  // Aims at the first second boundary after `now`; returns the wait in whole milliseconds,
  // rounded up so that the wake-up does not come before the boundary.
  std::uint32_t AimAfter(std::int64_t now);
  // Whether the aimed boundary has come at `now`.
  bool Due(std::int64_t now) const { return now >= aim_; }
  // The wait from `now` to the aimed boundary in whole milliseconds, rounded up; 0 when due.
  std::uint32_t WaitFrom(std::int64_t now) const;

 private:
  std::int64_t aim_ = 0;
};

}  // namespace platform::win32
