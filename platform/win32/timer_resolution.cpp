#include "platform/win32/timer_resolution.h"

#include "platform/view/paint_log.h"

namespace platform::win32 {
namespace {

constexpr UINT kFineResolutionMs = 1;
constexpr UINT kNoError = 0;  // TIMERR_NOERROR

template <typename Call>
Call Find(HMODULE module, const char* name) {
  // The entry's true type is the one its header declares; GetProcAddress hides it.
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

TimerResolution::~TimerResolution() {
  Update(false);
  if (winmm_ != nullptr) FreeLibrary(winmm_);
}

bool TimerResolution::Load() {
  if (winmm_ == nullptr) {
    winmm_ = LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (winmm_ == nullptr) return false;
    begin_period_ = Find<PeriodCall>(winmm_, "timeBeginPeriod");
    end_period_ = Find<PeriodCall>(winmm_, "timeEndPeriod");
  }
  return begin_period_ != nullptr && end_period_ != nullptr;
}

void TimerResolution::Update(bool fast_timer_runs) {
  if (fast_timer_runs == raised_) return;
  if (fast_timer_runs) {
    // A refusal leaves the default resolution: the timer then runs slow, which is no error.
    raised_ = Load() && begin_period_(kFineResolutionMs) == kNoError;
    if (raised_) log_.TimerResolution(kFineResolutionMs);
  } else {
    end_period_(kFineResolutionMs);
    raised_ = false;
    log_.TimerResolution(0);
  }
}

}  // namespace platform::win32
