// An optional log of the window's paints and timers on stderr, for benchmarks and tests that
// drive the program from outside; every view writes the same lines. It is on when the
// environment variable ORVANTA_PAINT_LOG is set. Lines:
//   first-paint <ns>                    the first complete paint reached the display
//   paint full label-boxes=<n>          a paint of the whole window, <n> label boxes drawn
//   paint part label-boxes=<n>          a paint of damaged areas only
//   timer-start <interval ms> <ns>      a timer was started
//   timer-stop <interval ms> <ns>       a timer was stopped
//   timer-resolution <ms>|default       the system timer resolution the program asks for
// <ns> is a steady clock's time in nanoseconds (CLOCK_MONOTONIC on Linux).
#pragma once

namespace platform::view {

class PaintLog {
 public:
  PaintLog();

  bool Enabled() const { return enabled_; }
  void Paint(bool full, int label_boxes);
  // Call once a paint has reached the display; logs the first complete paint once.
  void Flushed(bool was_full);
  void TimerChanged(int interval_ms, bool running);
  // 0 for the system's default resolution.
  void TimerResolution(int ms);

 private:
  bool enabled_ = false;
  bool first_logged_ = false;
};

}  // namespace platform::view
