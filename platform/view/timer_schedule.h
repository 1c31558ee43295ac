// When a form's timers tick, free of any system timer. A view gives each timer one system
// timer through the TimerDriver it implements and calls Fired when that goes off; the schedule
// says when to arm it next and runs the timer's tick.
//
// The rules, the same on every desktop:
// - A timer ticks while it runs and its interval is above zero.
// - At most one tick of a timer waits at any time: starting a running timer changes nothing,
//   and stopping one drops its waiting tick.
// - A timer of other intervals keeps its pace: the next tick is due one interval after the last
//   one was due, not after its handler ended.
// - A whole-second timer (kWholeSecondMs) ticks on the wall clock's second: each tick is aimed
//   at the next second boundary of the real-time clock and re-armed as a one-shot, so it shows
//   a new second within a few milliseconds of the boundary, and takes up at once the new phase
//   after the clock was set, a resume from sleep or a late tick. While the tick runs the clock
//   reads the second it was aimed at (platform::HeldSecond), so a tick that wakes a little early
//   never shows the old second; no second is skipped or shown twice while ticks come on time,
//   and the timer still wakes once a second.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/forms/form.h"
#include "platform/view/clocks.h"

namespace platform::view {

// What a view does with its system timers. Slots number the form's timers in creation order.
class TimerDriver {
 public:
  virtual ~TimerDriver() = default;
  // Arms slot's timer to fire once, `delay_ns` after now, or, with `from_last_due`, after the
  // moment the tick that is firing now was due (only asked for from within Fired).
  virtual void Arm(int slot, std::int64_t delay_ns, bool from_last_due) = 0;
  virtual void Disarm(int slot) = 0;
};

class TimerSchedule {
 public:
  // The interval, in milliseconds, of a timer that ticks on the wall clock's second.
  static constexpr int kWholeSecondMs = 1000;
  // How early a system timer may go off and still count as the tick aimed at the coming
  // second. Timers fire early by rounding (a millisecond or so) or by a system tick (15.6 ms on
  // Windows); a tick that comes earlier still means the clock was set back, and the schedule
  // takes up the clock's new second at once rather than show a second that has not come.
  static constexpr std::int64_t kEarlyWakeNs = 100'000'000;

  // Attaches to the form's timers. Nothing is armed before Start().
  TimerSchedule(const Form& form, TimerDriver& driver, WallClock& clock = SystemWallClock());

  // Arms the timers that tick already.
  void Start();

  // The timer was started or stopped (FormObserver::TimerChanged).
  void Changed(const Timer& timer);
  // Slot's system timer went off: arms the next tick, then runs this one. The view runs this
  // inside its handler guard, since the tick runs the form's code.
  void Fired(int slot);

  // The second that a whole-second tick which was aimed at `aimed` shows when it fires at
  // `now_ns`: the aimed second when it comes on time or a little early; the clock's own second
  // when it comes late, or much too early because the clock was set back.
  static std::time_t ShownSecond(std::time_t aimed, std::int64_t now_ns);

 private:
  struct Slot {
    Timer* timer = nullptr;
    bool waiting = false;
    std::time_t aimed = 0;  // the second the waiting whole-second tick is aimed at
  };

  int SlotOf(const Timer& timer) const;
  // Arms slot's tick for the second after `shown`, counted from `now_ns`.
  void ArmForSecondAfter(Slot& slot, int index, std::time_t shown, std::int64_t now_ns);

  TimerDriver& driver_;
  WallClock& clock_;
  std::vector<Slot> slots_;
};

}  // namespace platform::view
