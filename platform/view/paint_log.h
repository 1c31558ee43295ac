// An optional log of the window's paints and timers on stderr, for benchmarks and tests that
// drive the program from outside; every view writes the same lines. It is on when the
// environment variable ORVANTA_PAINT_LOG is set and not empty. Lines:
//   first-paint <ns>                    the first complete paint reached the display
//   paint full label-boxes=<n>          a paint of the whole window, <n> label boxes drawn
//   paint part label-boxes=<n>          a paint of damaged areas only
//   timer-start <interval ms> <ns>      a timer was started
//   timer-stop <interval ms> <ns>       a timer was stopped
//   timer-resolution <ms>|default       the system timer resolution the program asks for
//   form-mouse-down <button>            a press reached the form's handler (1 left, 2 right,
//   form-mouse-up <button>              4 middle); likewise a release,
//   form-dblclick                       and a double-click
// <ns> is a steady clock's time in nanoseconds (CLOCK_MONOTONIC on Linux).
#pragma once

#include "platform/forms/mouse_router.h"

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
  // A mouse event reached the form's own handler; moves are not logged.
  void FormEvent(MouseAction action, int button);

 private:
  bool enabled_ = false;
  bool first_logged_ = false;
};

}  // namespace platform::view
