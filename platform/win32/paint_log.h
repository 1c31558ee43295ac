// An optional log of the window's paints and timers on stderr, for tests that drive the program
// from outside. It is on when the environment variable ORVANTA_PAINT_LOG is set, and it writes
// the same lines as the X11 view's log:
//   first-paint <ns>                    the first complete paint reached the screen
//   paint full label-boxes=<n>          a paint of the whole window, <n> labels drawn
//   paint part label-boxes=<n>          a paint of changed areas only
//   timer-start <interval ms> <ns>      a timer was started
//   timer-stop <interval ms> <ns>       a timer was stopped
// and one of its own:
//   timer-resolution <ms>|default       the system timer resolution the program asks for
// <ns> is a steady clock's time in nanoseconds.
#pragma once

namespace platform::win32 {

class PaintLog {
 public:
  PaintLog();

  bool Enabled() const { return enabled_; }
  void Paint(bool full, int labels_drawn);
  void TimerChanged(int interval_ms, bool running);
  // 0 for the system's default resolution.
  void TimerResolution(int ms);

 private:
  bool enabled_ = false;
  bool first_logged_ = false;
};

}  // namespace platform::win32
