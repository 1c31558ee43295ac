#include "platform/fltk/form_view.h"

#include <FL/Fl.H>

#include "platform/app/app.h"
#include "platform/forms/reachable_place.h"

namespace platform::x11 {

FormView::FormView(Form& form, const DisplayScale& scale, FontFaces& faces, TextPainter& painter,
                   view::PaintLog& paint_log)
    : form_(form),
      paint_log_(paint_log),
      window_(form, scale, faces, painter, paint_log),
      screen_changes_(
          [this] { RunHandler(form_.Caption(), [this] { KeepFormReachable(form_); }); }) {
  const int count = static_cast<int>(form.Timers().size());
  for (int index = 0; index < count; ++index) slots_.push_back(TimeoutSlot{this, index});
  for (const Timer* timer : form.Timers()) {
    paint_log_.TimerChanged(timer->Interval(), timer->Running());
  }
  schedule_.emplace(form, static_cast<view::TimerDriver&>(*this));
  form.SetObserver(this);
}

FormView::~FormView() {
  for (TimeoutSlot& slot : slots_) Fl::remove_timeout(OnTimeout, &slot);
  form_.SetObserver(nullptr);
}

void FormView::FormShown(Form&) { window_.ShowForm(); }

void FormView::FormMoved(Form&) { window_.FollowForm(); }

void FormView::LabelChanged(Label& label, float old_top) {
  window_.DamageLabel(label, old_top);
  window_.DamageLabel(label, label.Top());
}

void FormView::TimerChanged(Timer& timer) {
  paint_log_.TimerChanged(timer.Interval(), timer.Running());
  schedule_->Changed(timer);
}

void FormView::Arm(int slot, std::int64_t delay_ns, bool from_last_due) {
  const double seconds = static_cast<double>(delay_ns) / 1e9;
  TimeoutSlot* data = &slots_[static_cast<std::size_t>(slot)];
  // FLTK counts a repeated timeout from when the one that fires now was due, which keeps a
  // 20 ms timer's pace however long its handler takes.
  if (from_last_due) {
    Fl::repeat_timeout(seconds, OnTimeout, data);
  } else {
    Fl::add_timeout(seconds, OnTimeout, data);
  }
}

void FormView::Disarm(int slot) {
  Fl::remove_timeout(OnTimeout, &slots_[static_cast<std::size_t>(slot)]);
}

void FormView::OnTimeout(void* data) {
  const auto* slot = static_cast<TimeoutSlot*>(data);
  FormView& view = *slot->view;
  RunHandler(view.form_.Caption(), [&] { view.schedule_->Fired(slot->index); });
}

}  // namespace platform::x11
