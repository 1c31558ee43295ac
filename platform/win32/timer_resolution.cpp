#include "platform/win32/timer_resolution.h"

#include <windows.h>

// After windows.h, whose types it uses.
#include <timeapi.h>

#include "platform/win32/paint_log.h"

namespace platform::win32 {
namespace {

constexpr UINT kFineResolutionMs = 1;

}  // namespace

TimerResolution::~TimerResolution() { Update(false); }

void TimerResolution::Update(bool fast_timer_runs) {
  if (fast_timer_runs == raised_) return;
  if (fast_timer_runs) {
    // A refusal leaves the default resolution: the timer then runs slow, which is no error.
    raised_ = timeBeginPeriod(kFineResolutionMs) == TIMERR_NOERROR;
    if (raised_) log_.TimerResolution(kFineResolutionMs);
  } else {
    timeEndPeriod(kFineResolutionMs);
    raised_ = false;
    log_.TimerResolution(0);
  }
}

}  // namespace platform::win32
