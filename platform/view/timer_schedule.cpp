/*
 * Keeps one Slot per form timer, in the order Form::Timers() gives, and drives the TimerDriver
 * from Changed and Fired. A slot's waiting flag follows whether its driver timer is armed, so
 * Changed arms only an idle slot and disarms only a waiting one. Whole-second timers are aimed at
 * absolute wall-clock seconds; other intervals are re-armed from the last due time.
 */
#include "platform/view/timer_schedule.h"

#include <algorithm>

#include "platform/clock/clock.h"

namespace platform::view {
namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;
constexpr std::int64_t kNsPerMs = 1'000'000;

bool Ticks(const Timer& timer) { return timer.Running() && timer.Interval() > 0; }

bool WholeSecond(const Timer& timer) { return timer.Interval() == TimerSchedule::kWholeSecondMs; }

// The second that `ns` falls in, also before 1970.
std::time_t SecondOf(std::int64_t ns) {
  const std::int64_t second = ns / kNsPerSecond;
  // Division truncates toward zero, so a negative remainder steps back one: ns = -1 gives second 0
  // with remainder -1, hence second -1.
  return static_cast<std::time_t>(ns % kNsPerSecond < 0 ? second - 1 : second);
}

}  // namespace

TimerSchedule::TimerSchedule(const Form& form, TimerDriver& driver, WallClock& clock)
    : driver_(driver), clock_(clock) {
  for (Timer* timer : form.Timers()) slots_.push_back(Slot{timer});
}

void TimerSchedule::Start() {
  for (const Slot& slot : slots_) Changed(*slot.timer);
}

int TimerSchedule::SlotOf(const Timer& timer) const {
  for (std::size_t n = 0; n < slots_.size(); ++n) {
    if (slots_[n].timer == &timer) return static_cast<int>(n);
  }
  return -1;
}

std::time_t TimerSchedule::ShownSecond(std::time_t aimed, std::int64_t now_ns) {
  const std::time_t current = SecondOf(now_ns);
  // Example with aimed 100: firing at 99.95 s is within kEarlyWakeNs and shows 100, at 101.3 s
  // shows 101, and at 90 s (clock set back) shows 90.
  if (now_ns >= static_cast<std::int64_t>(aimed) * kNsPerSecond - kEarlyWakeNs) {
    return std::max(aimed, current);
  }
  return current;
}

void TimerSchedule::ArmForSecondAfter(Slot& slot, int index, std::time_t shown,
                                      std::int64_t now_ns) {
  slot.aimed = shown + 1;
  // Firing at 100.02 s with shown 100 aims at 101, a delay of 0.98 s; a delay already past is
  // clamped to 0, so the tick fires at once.
  const std::int64_t delay = static_cast<std::int64_t>(slot.aimed) * kNsPerSecond - now_ns;
  driver_.Arm(index, std::max<std::int64_t>(0, delay), false);
  slot.waiting = true;
}

void TimerSchedule::Changed(const Timer& timer) {
  const int index = SlotOf(timer);
  if (index < 0) return;
  Slot& slot = slots_[static_cast<std::size_t>(index)];
  if (Ticks(timer)) {
    if (slot.waiting) return;  // starting a running timer leaves its waiting tick as it is
    if (WholeSecond(timer)) {
      const std::int64_t now = clock_.NowNanoseconds();
      ArmForSecondAfter(slot, index, SecondOf(now), now);
    } else {
      // The first tick of a paced timer counts from now; Fired later counts each tick from when
      // the last one was due.
      driver_.Arm(index, timer.Interval() * kNsPerMs, false);
      slot.waiting = true;
    }
  } else if (slot.waiting) {
    driver_.Disarm(index);
    slot.waiting = false;
  }
}

void TimerSchedule::Fired(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= slots_.size()) return;
  Slot& slot = slots_[static_cast<std::size_t>(index)];
  slot.waiting = false;
  Timer& timer = *slot.timer;
  if (!Ticks(timer)) return;
  // The next tick is armed before this one runs; should the handler stop the timer, it is
  // disarmed again through Changed.
  if (WholeSecond(timer)) {
    const std::int64_t now = clock_.NowNanoseconds();
    const std::time_t shown = ShownSecond(slot.aimed, now);
    ArmForSecondAfter(slot, index, shown, now);
    // Holds the clock at the shown second while the tick runs; the hold ends when `held` leaves
    // scope after Tick returns.
    const HeldSecond held(shown);
    timer.Tick();
  } else {
    driver_.Arm(index, timer.Interval() * kNsPerMs, true);
    slot.waiting = true;
    timer.Tick();
  }
}

}  // namespace platform::view
