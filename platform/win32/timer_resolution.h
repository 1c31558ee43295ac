// Keeps a short-interval timer at its pace on Windows.
//
// A window timer (SetTimer) fires on the system's timer interrupt, which by default comes every
// 15.6 ms. A 20 ms timer is thus rounded up to two interrupts, about 31 ms: the sign's label
// bounce of 402 ticks would take some 12.5 s instead of 8.04 s. While a timer of less than
// kFastIntervalMs runs, the program asks for a 1 ms resolution (timeBeginPeriod), and gives it
// back as soon as no such timer runs, since a raised resolution costs the whole machine power.
#pragma once

namespace platform::win32 {

class PaintLog;

class TimerResolution {
 public:
  // Intervals below this are distorted by the default 15.6 ms steps by more than a tenth.
  static constexpr int kFastIntervalMs = 100;

  explicit TimerResolution(PaintLog& log) : log_(log) {}
  ~TimerResolution();
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;

  // Asks for the fine resolution while `fast_timer_runs`, and gives it back otherwise.
  void Update(bool fast_timer_runs);
  bool Raised() const { return raised_; }

 private:
  PaintLog& log_;
  bool raised_ = false;
};

}  // namespace platform::win32
