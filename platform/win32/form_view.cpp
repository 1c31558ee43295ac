#include "platform/win32/form_view.h"

#include "platform/app/app.h"

namespace platform::win32 {
namespace {

std::int64_t PreciseNow() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  return static_cast<std::int64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
}

}  // namespace

FormView::FormView(Form& form, DisplayScale& scale, PaintLog& paint_log)
    : form_(form),
      paint_log_(paint_log),
      resolution_(paint_log),
      window_(
          form, scale, paint_log, [this](UINT_PTR id) { Tick(id); }, [this] { TickWhatIsDue(); }) {
  for (Timer* timer : form.Timers()) slots_.push_back(TimerSlot{timer, false, {}});
  form.SetObserver(this);
  for (Timer* timer : form.Timers()) TimerChanged(*timer);
}

FormView::~FormView() {
  for (std::size_t n = 0; n < slots_.size(); ++n) {
    if (slots_[n].set) KillTimer(window_.Handle(), n + 1);
  }
  form_.SetObserver(nullptr);
}

void FormView::FormShown(Form&) { window_.ShowForm(); }

void FormView::FormMoved(Form&) { window_.FollowForm(); }

void FormView::LabelChanged(Label& label, float old_top) {
  window_.DamageLabel(label, old_top);
  if (label.Top() != old_top) window_.DamageLabel(label, label.Top());
}

void FormView::TimerChanged(Timer& timer) {
  for (std::size_t n = 0; n < slots_.size(); ++n) {
    TimerSlot& slot = slots_[n];
    if (slot.timer != &timer) continue;
    const bool ticks = timer.Running() && timer.Interval() > 0;
    if (ticks == slot.set) return;  // starting a running timer leaves its countdown as it is
    paint_log_.TimerChanged(timer.Interval(), timer.Running());
    if (ticks) {
      const bool whole_second = timer.Interval() == kWholeSecondMs;
      Arm(n, whole_second ? slot.aim.AimAfter(PreciseNow()) : timer.Interval());
    } else {
      // Also drops a tick that already waits.
      KillTimer(window_.Handle(), n + 1);
      slot.set = false;
    }
    UpdateResolution();
    return;
  }
}

void FormView::Arm(std::size_t n, UINT wait_ms) {
  // Windows may put off a window timer to fire it together with others and save power, by up
  // to a good part of its interval; the form's timers keep their pace, so none is put off. A
  // timer of the same id replaces the one before, and the system keeps at most one of its
  // ticks waiting, as the form expects.
  slots_[n].set =
      SetCoalescableTimer(window_.Handle(), n + 1, wait_ms, nullptr, TIMERV_NO_COALESCING) != 0;
}

void FormView::UpdateResolution() {
  bool fast = false;
  for (const TimerSlot& slot : slots_) {
    fast = fast || (slot.set && slot.timer->Interval() < TimerResolution::kFastIntervalMs);
  }
  resolution_.Update(fast);
}

void FormView::Tick(UINT_PTR id) {
  if (id == 0 || id > slots_.size()) return;
  TimerSlot& slot = slots_[id - 1];
  if (!slot.set) return;
  Timer& timer = *slot.timer;
  if (timer.Interval() == kWholeSecondMs) {
    const std::int64_t now = PreciseNow();
    // Woken before the boundary: the clock would still read the old second.
    if (!slot.aim.Due(now)) {
      Arm(id - 1, slot.aim.WaitFrom(now));
      return;
    }
    // Armed before the handler runs, which may stop the timer.
    Arm(id - 1, slot.aim.AimAfter(now));
  }
  window_.RunFormHandler([&timer] { timer.Tick(); });
}

void FormView::TickWhatIsDue() {
  for (std::size_t n = 0; n < slots_.size(); ++n) {
    const TimerSlot& slot = slots_[n];
    if (slot.set && slot.timer->Interval() == kWholeSecondMs && slot.aim.Due(PreciseNow())) {
      Tick(n + 1);
    }
  }
}

}  // namespace platform::win32
