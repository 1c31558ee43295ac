#include "platform/win32/window_timers.h"

#include <algorithm>

#include "platform/view/clocks.h"

namespace platform::win32 {

void WindowTimers::Arm(int slot, std::int64_t due_ns) {
  if (window_ == nullptr) return;
  const std::int64_t wait_ns =
      std::max<std::int64_t>(0, due_ns - view::SystemSteadyClock().NowNanoseconds());
  const auto wait_ms = static_cast<UINT>(
      std::min<std::int64_t>((wait_ns + 999'999) / 1'000'000, USER_TIMER_MAXIMUM));
  // Windows may put off a window timer to fire it together with others and save power, by up
  // to a good part of its interval; the form's timers keep their pace and the clock its second,
  // so none is put off.
  SetCoalescableTimer(window_, static_cast<UINT_PTR>(slot) + 1, wait_ms, nullptr,
                      TIMERV_NO_COALESCING);
}

void WindowTimers::Disarm(int slot) {
  if (window_ != nullptr) KillTimer(window_, static_cast<UINT_PTR>(slot) + 1);
}

int WindowTimers::Fired(WPARAM id) {
  if (id == 0) return -1;
  KillTimer(window_, id);
  return static_cast<int>(id - 1);
}

void WindowTimers::TickingIntervalChanged(int shortest_ms) {
  resolution_.Update(shortest_ms > 0 && shortest_ms < TimerResolution::kFastIntervalMs);
}

}  // namespace platform::win32
