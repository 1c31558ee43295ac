#include "platform/view/timer_slots.h"

#include <algorithm>

namespace platform::view {
namespace {

bool Ticks(const Timer& timer) { return timer.Running() && timer.Interval() > 0; }

}  // namespace

TimerSlots::TimerSlots(const Form& form, DesktopSurface& surface, PaintLog& log,
                       WallClock& wall_clock, SteadyClock& steady_clock)
    : form_(form),
      surface_(surface),
      log_(log),
      steady_clock_(steady_clock),
      slots_(form.Timers().size() + 1),
      schedule_(form, *this, wall_clock) {}

void TimerSlots::Start() {
  schedule_.Start();
  LogTicking();
}

void TimerSlots::Changed(const Timer& timer) {
  schedule_.Changed(timer);
  LogTicking();
}

void TimerSlots::LogTicking() {
  // Each change of whether a timer ticks is logged once; the first look logs those that tick.
  int shortest = 0;
  bool changed = false;
  for (std::size_t n = 0; n < form_.Timers().size(); ++n) {
    const Timer& timer = *form_.Timers()[n];
    const bool ticking = Ticks(timer);
    if (ticking != slots_[n].ticking) {
      slots_[n].ticking = ticking;
      log_.TimerChanged(timer.Interval(), ticking);
      changed = true;
    }
    if (ticking && (shortest == 0 || timer.Interval() < shortest)) shortest = timer.Interval();
  }
  if (changed) surface_.TickingIntervalChanged(shortest);
}

void TimerSlots::Arm(int index, std::int64_t delay_ns, bool from_last_due) {
  Slot& slot = slots_[static_cast<std::size_t>(index)];
  // A short timer keeps its pace: its next tick is due one interval after this one was due,
  // however long the handler took. A time already past fires at once.
  slot.due_ns = (from_last_due ? slot.due_ns : steady_clock_.NowNanoseconds()) + delay_ns;
  slot.armed = true;
  surface_.ArmTimer(index, slot.due_ns);
}

void TimerSlots::Disarm(int index) {
  Slot& slot = slots_[static_cast<std::size_t>(index)];
  if (!slot.armed) return;
  slot.armed = false;
  surface_.DisarmTimer(index);
}

void TimerSlots::ArmHold(std::int64_t delay_ns) { Arm(HoldSlot(), delay_ns, false); }

void TimerSlots::DisarmHold() { Disarm(HoldSlot()); }

bool TimerSlots::Fired(int index,
                       const std::function<void(const std::function<void()>&)>& run_tick) {
  if (index < 0 || index >= SlotCount()) return false;
  Slot& slot = slots_[static_cast<std::size_t>(index)];
  if (!slot.armed) return false;
  if (steady_clock_.NowNanoseconds() < slot.due_ns - kEarlyNs) {
    // Went off for an earlier arming: the slot's own time is still to come.
    surface_.ArmTimer(index, slot.due_ns);
    return false;
  }
  slot.armed = false;
  if (index != HoldSlot()) run_tick([this, index] { schedule_.Fired(index); });
  return true;
}

std::vector<int> TimerSlots::Due() const {
  std::vector<int> due;
  const std::int64_t now = steady_clock_.NowNanoseconds();
  for (int n = 0; n < SlotCount(); ++n) {
    const Slot& slot = slots_[static_cast<std::size_t>(n)];
    if (slot.armed && slot.due_ns <= now + kEarlyNs) due.push_back(n);
  }
  return due;
}

std::optional<std::int64_t> TimerSlots::NextDue() const {
  std::optional<std::int64_t> next;
  for (const Slot& slot : slots_) {
    if (slot.armed && (!next || slot.due_ns < *next)) next = slot.due_ns;
  }
  return next;
}

}  // namespace platform::view
