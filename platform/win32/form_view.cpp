/*
 * Joins a form to Windows window timers. The form reports shows, moves, label changes and timer
 * changes through the observer. Timer changes go to the schedule, which arms and disarms one-shot
 * window timers through the TimerDriver calls. A WM_TIMER with id n + 1 reaches Fire(n), which
 * disarms the slot and then runs the schedule's tick inside the window's handler runner. The timer
 * resolution and the paint log follow which timers tick.
 */
#include "platform/win32/form_view.h"

#include <algorithm>
#include <chrono>

#include "platform/app/app.h"

namespace platform::win32 {
namespace {

std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool Ticks(const Timer& timer) { return timer.Running() && timer.Interval() > 0; }

}  // namespace

FormView::FormView(Form& form, DisplayScale& scale, view::PaintLog& paint_log)
    : form_(form),
      paint_log_(paint_log),
      resolution_(paint_log),
      window_(
          form, scale, paint_log, [this](UINT_PTR id) { Fire(static_cast<int>(id) - 1); },
          [this] { FireWhatIsDue(); }),
      timers_(form.Timers().size()),
      ticking_(form.Timers().size(), false),
      schedule_(form, *this) {
  // The observer is set, then the schedule is started, and then each timer is reported, so timers
  // that already run are armed through the normal path.
  form.SetObserver(this);
  schedule_.Start();
  for (Timer* timer : form.Timers()) TimerChanged(*timer);
}

FormView::~FormView() {
  // The slots are disarmed while `window_` and its handle still exist, since members outlive the
  // destructor's body.
  for (std::size_t n = 0; n < timers_.size(); ++n) Disarm(static_cast<int>(n));
  form_.SetObserver(nullptr);
}

void FormView::FormShown(Form&) { window_.ShowForm(); }

void FormView::FormMoved(Form&) { window_.FollowForm(); }

void FormView::LabelChanged(Label& label, float old_top) {
  window_.DamageLabel(label, old_top);
  // A label that moved is repainted at both its old and its new place.
  if (label.Top() != old_top) window_.DamageLabel(label, label.Top());
}

void FormView::TimerChanged(Timer& timer) {
  const std::vector<Timer*>& timers = form_.Timers();
  const auto found = std::find(timers.begin(), timers.end(), &timer);
  if (found == timers.end()) return;
  const auto n = static_cast<std::size_t>(found - timers.begin());
  // Logs only when ticking flips. Changing the interval from 100 to 50 while running logs nothing;
  // setting it to 0 logs a stop.
  if (Ticks(timer) != ticking_[n]) {
    ticking_[n] = Ticks(timer);
    paint_log_.TimerChanged(timer.Interval(), timer.Running());
  }
  schedule_.Changed(timer);
  UpdateResolution();
}

void FormView::Arm(int slot, std::int64_t delay_ns, bool from_last_due) {
  SystemTimer& system_timer = timers_[static_cast<std::size_t>(slot)];
  const std::int64_t now = SteadyNs();
  // Counting from the last due time keeps the pace. With due 1000 ms, a 100 ms delay, and a re-arm
  // at 1030 ms, the next tick is due at 1100 ms: a 70 ms wait, not 130 ms.
  system_timer.due_ns = (from_last_due ? system_timer.due_ns : now) + delay_ns;
  // Rounds up so a timer never fires early: 1.2 ms gives 2 ms. A time already past gives 0.
  const std::int64_t wait_ms =
      (std::max<std::int64_t>(0, system_timer.due_ns - now) + 999'999) / 1'000'000;
  // Windows may put off a window timer to fire it together with others and save power, by up
  // to a good part of its interval; the form's timers keep their pace and the clock its second,
  // so none is put off. Each is armed as a one-shot: the schedule arms the next tick.
  system_timer.armed =
      SetCoalescableTimer(window_.Handle(), static_cast<UINT_PTR>(slot) + 1,
                          static_cast<UINT>(wait_ms), nullptr, TIMERV_NO_COALESCING) != 0;
}

void FormView::Disarm(int slot) {
  SystemTimer& system_timer = timers_[static_cast<std::size_t>(slot)];
  // Also drops a tick that already waits.
  if (system_timer.armed) KillTimer(window_.Handle(), static_cast<UINT_PTR>(slot) + 1);
  system_timer.armed = false;
}

void FormView::Fire(int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= timers_.size()) return;
  // Ignores a stale tick that arrives after its slot was disarmed.
  if (!timers_[static_cast<std::size_t>(slot)].armed) return;
  // Disarmed first, so the schedule can arm the next tick from within Fired.
  Disarm(slot);
  window_.RunFormHandler([this, slot] { schedule_.Fired(slot); });
}

void FormView::FireWhatIsDue() {
  const std::int64_t now = SteadyNs();
  for (std::size_t n = 0; n < timers_.size(); ++n) {
    if (timers_[n].armed && timers_[n].due_ns <= now) Fire(static_cast<int>(n));
  }
}

void FormView::UpdateResolution() {
  bool fast = false;
  const std::vector<Timer*>& timers = form_.Timers();
  for (std::size_t n = 0; n < timers.size(); ++n) {
    // Fast if any ticking timer's interval is under kFastIntervalMs.
    fast = fast || (ticking_[n] && timers[n]->Interval() < TimerResolution::kFastIntervalMs);
  }
  resolution_.Update(fast);
}

}  // namespace platform::win32
