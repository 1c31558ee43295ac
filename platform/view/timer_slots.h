// The form's timers on a view's one-shot system timers. Each slot is due at an absolute time on
// the steady clock; the view arms its system timer for that time and reports when it went off.
// A report that comes before the slot's time (a timer message that was already waiting when the
// slot was armed anew) is not a tick: the slot stays armed for its time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/forms/form.h"
#include "platform/view/clocks.h"
#include "platform/view/desktop_surface.h"
#include "platform/view/paint_log.h"
#include "platform/view/timer_schedule.h"

namespace platform::view {

class TimerSlots final : private TimerDriver {
 public:
  // How much earlier than its time a system timer may go off and still count as the tick:
  // timers are armed in whole milliseconds on some systems.
  static constexpr std::int64_t kEarlyNs = 2'000'000;

  // Slots 0 .. timers - 1 are the form's timers, in creation order; one more slot, HoldSlot(),
  // is the mirror's own.
  TimerSlots(const Form& form, DesktopSurface& surface, PaintLog& log, WallClock& wall_clock,
             SteadyClock& steady_clock);

  int HoldSlot() const { return static_cast<int>(slots_.size()) - 1; }
  int SlotCount() const { return static_cast<int>(slots_.size()); }

  // Arms the timers that already tick.
  void Start();
  // The form's timer was started or stopped.
  void Changed(const Timer& timer);
  // Arms the hold slot for `delay_ns` from now, or disarms it.
  void ArmHold(std::int64_t delay_ns);
  void DisarmHold();

  // Slot's system timer went off. Returns true when that is the slot's tick: for a form's
  // timer `run_tick` then runs the schedule's tick; the hold slot only answers.
  bool Fired(int slot, const std::function<void(const std::function<void()>&)>& run_tick);
  // The slots whose time has come, in order.
  std::vector<int> Due() const;
  // The time of the next slot due, if any is armed.
  std::optional<std::int64_t> NextDue() const;

 private:
  struct Slot {
    bool armed = false;
    std::int64_t due_ns = 0;
    bool ticking = false;  // as the paint log last told
  };

  void Arm(int slot, std::int64_t delay_ns, bool from_last_due) override;
  void Disarm(int slot) override;
  void LogTicking();

  const Form& form_;
  DesktopSurface& surface_;
  PaintLog& log_;
  SteadyClock& steady_clock_;
  std::vector<Slot> slots_;
  TimerSchedule schedule_;
};

}  // namespace platform::view
