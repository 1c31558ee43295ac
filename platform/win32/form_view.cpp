#include "platform/win32/form_view.h"

#include "platform/app/app.h"

namespace platform::win32 {

FormView::FormView(Form& form, const DisplayScale& scale, PaintLog& paint_log)
    : form_(form),
      paint_log_(paint_log),
      resolution_(paint_log),
      window_(form, scale, paint_log, [this](UINT_PTR id) { Tick(id); }) {
  for (Timer* timer : form.Timers()) slots_.push_back(TimerSlot{timer, false});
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
      // The system keeps at most one tick of a window timer waiting, as the form expects.
      slot.set =
          SetTimer(window_.Handle(), n + 1, static_cast<UINT>(timer.Interval()), nullptr) != 0;
    } else {
      // Also drops a tick that already waits.
      KillTimer(window_.Handle(), n + 1);
      slot.set = false;
    }
    UpdateResolution();
    return;
  }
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
  Timer& timer = *slots_[id - 1].timer;
  RunHandler(form_.Caption(), [&timer] { timer.Tick(); });
}

}  // namespace platform::win32
