// Keeps a short-interval timer at its pace on Windows.
//
// A window timer (SetTimer) fires on the system's timer interrupt, which by default comes every
// 15.6 ms. A 20 ms timer is thus rounded up to two interrupts, about 31 ms: the sign's label
// bounce of 402 ticks would take some 12.5 s instead of 8.04 s. While a timer of less than
// kFastIntervalMs runs, the program asks for a 1 ms resolution (timeBeginPeriod), and gives it
// back as soon as no such timer runs, since a raised resolution costs the whole machine power.
//
// timeBeginPeriod lives in winmm.dll, which is not one of the DLLs that Windows always takes from
// its own folder: imported by name, a winmm.dll lying beside the program (in a Downloads folder,
// say) would be loaded and run in its place. So it is loaded here from the system folder alone.
#pragma once

#include <windows.h>

#include "platform/view/paint_log.h"

namespace platform::win32 {

class TimerResolution {
 public:
  // Intervals below this are distorted by the default 15.6 ms steps by more than a tenth.
  static constexpr int kFastIntervalMs = 100;

  explicit TimerResolution(view::PaintLog& log) : log_(log) {}
  ~TimerResolution();
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;

  // Asks for the fine resolution while `fast_timer_runs`, and gives it back otherwise.
  void Update(bool fast_timer_runs);

 private:
  using PeriodCall = UINT(WINAPI*)(UINT);

  // Loads winmm.dll from the system folder on first use; false where it cannot be had, and
  // the timers then keep the default resolution.
  bool Load();

  view::PaintLog& log_;
  HMODULE winmm_ = nullptr;
  PeriodCall begin_period_ = nullptr;
  PeriodCall end_period_ = nullptr;
  bool raised_ = false;
};

}  // namespace platform::win32
