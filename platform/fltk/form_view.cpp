#include "platform/fltk/form_view.h"

#include <FL/Fl.H>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "platform/app/app.h"
#include "platform/forms/reachable_place.h"

namespace platform::x11 {
namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}

}  // namespace

FormView::FormView(Form& form, const DisplayScale& scale, fonts::FontFaces& faces,
                   TextPainter& painter, view::PaintLog& paint_log)
    : form_(form),
      paint_log_(paint_log),
      window_(form, scale, faces, painter, paint_log),
      screen_changes_(
          [this] { RunHandler(form_.Caption(), [this] { KeepFormReachable(form_); }); }) {
  const int count = static_cast<int>(form.Timers().size());
  for (int index = 0; index < count; ++index) {
    // The timers are timerfds rather than FLTK timeouts: FLTK shortens a timeout armed from
    // within a timeout by however late that one came, which would aim the clock's re-armed
    // tick before the second's boundary, and it counts from the coarse time of day.
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) throw RuntimeError("Out of resources: cannot make a timer");
    slots_.push_back(TimerSlot{this, index, fd, 0});
  }
  for (TimerSlot& slot : slots_) Fl::add_fd(slot.fd, FL_READ, OnTimer, &slot);
  for (const Timer* timer : form.Timers()) {
    paint_log_.TimerChanged(timer->Interval(), timer->Running());
  }
  schedule_.emplace(form, static_cast<view::TimerDriver&>(*this));
  form.SetObserver(this);
}

FormView::~FormView() {
  for (const TimerSlot& slot : slots_) {
    Fl::remove_fd(slot.fd);
    close(slot.fd);
  }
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

void FormView::Arm(int index, std::int64_t delay_ns, bool from_last_due) {
  TimerSlot& slot = slots_[static_cast<std::size_t>(index)];
  // A short timer keeps its pace: its next tick is due one interval after this one was due,
  // however long the handler took. A due time already past fires at once.
  slot.due_ns = (from_last_due ? slot.due_ns : MonotonicNs()) + delay_ns;
  itimerspec when{};
  when.it_value.tv_sec = static_cast<time_t>(slot.due_ns / kNsPerSecond);
  when.it_value.tv_nsec = static_cast<long>(slot.due_ns % kNsPerSecond);
  timerfd_settime(slot.fd, TFD_TIMER_ABSTIME, &when, nullptr);
}

void FormView::Disarm(int index) {
  const itimerspec never{};
  timerfd_settime(slots_[static_cast<std::size_t>(index)].fd, 0, &never, nullptr);
}

void FormView::OnTimer(int fd, void* data) {
  std::uint64_t expirations = 0;
  // Nothing to read when the timer was disarmed or armed again since it became readable.
  if (read(fd, &expirations, sizeof expirations) != sizeof expirations) return;
  const auto* slot = static_cast<TimerSlot*>(data);
  FormView& view = *slot->view;
  RunHandler(view.form_.Caption(), [&] { view.schedule_->Fired(slot->index); });
}

}  // namespace platform::x11
