// One-shot system timers for the Windows view: window timers (WM_TIMER), one per slot of the
// form's mirror, with id slot + 1 (a window timer's id must not be 0).
//
// KillTimer and a new SetTimer do not take back a WM_TIMER that is already posted, so a tick of
// an earlier arming can still arrive. The mirror knows each slot's absolute due time and treats
// a report that comes before it as no tick (view::TimerSlots), so every report is passed on.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/view/paint_log.h"
#include "platform/win32/timer_resolution.h"

namespace platform::win32 {

class WindowTimers {
 public:
  explicit WindowTimers(view::PaintLog& log) : resolution_(log) {}

  // The window whose messages the timers post; none is armed before.
  void Attach(HWND window) { window_ = window; }

  // Arms slot `slot` to go off at `due_ns` on the steady clock, at once when that has passed.
  void Arm(int slot, std::int64_t due_ns);
  void Disarm(int slot);
  // The slot of a WM_TIMER's id, its window timer ended (they are one-shots); -1 for an id that
  // is not ours.
  int Fired(WPARAM id);
  // The shortest interval of the ticking timers, 0 for none: a fine timer resolution is held
  // while a short one runs (see timer_resolution.h).
  void TickingIntervalChanged(int shortest_ms);

 private:
  HWND window_ = nullptr;
  TimerResolution resolution_;
};

}  // namespace platform::win32
