#include "platform/wayland/wayland_view.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/app/app.h"
#include "platform/forms/reachable_place.h"

namespace platform::wayland {

WaylandView::WaylandView(WaylandGlobals& globals, Form& form, fonts::FontFaces& faces,
                         GlyphPainter& painter, view::PaintLog& paint_log)
    : globals_(globals),
      form_(form),
      paint_log_(paint_log),
      surface_(globals, form, faces, painter, paint_log),
      timers_(form.Timers().size()) {
  for (const Timer* timer : form.Timers()) {
    paint_log_.TimerChanged(timer->Interval(), timer->Running());
  }
  schedule_.emplace(form, static_cast<view::TimerDriver&>(*this));
  schedule_->Start();
  form.SetObserver(this);
  globals_.OnOutputRemoved([this] {
    // The sign comes back on an output that is left; a place that none of them shows gives way
    // to one the user can reach.
    surface_.OutputRemoved();
    RunHandler(form_.Caption(), [this] { KeepFormReachable(form_, Screens()); });
  });
}

WaylandView::~WaylandView() {
  globals_.OnOutputRemoved(nullptr);
  form_.SetObserver(nullptr);
}

void WaylandView::FormShown(Form&) { surface_.ShowForm(); }

void WaylandView::FormMoved(Form&) { surface_.FollowForm(); }

void WaylandView::LabelChanged(Label& label, float old_top) {
  surface_.DamageLabel(label, old_top);
  surface_.DamageLabel(label, label.Top());
}

void WaylandView::TimerChanged(Timer& timer) {
  paint_log_.TimerChanged(timer.Interval(), timer.Running());
  schedule_->Changed(timer);
}

void WaylandView::Arm(int slot, std::int64_t delay_ns, bool from_last_due) {
  TimerSlot& timer = timers_[static_cast<std::size_t>(slot)];
  // Counted from when the tick that fires now was due, a 20 ms timer keeps its pace however
  // long its handler takes.
  const Clock::time_point base = from_last_due ? timer.due : Clock::now();
  timer.due = base + std::chrono::nanoseconds(delay_ns);
  timer.armed = true;
}

void WaylandView::Disarm(int slot) { timers_[static_cast<std::size_t>(slot)].armed = false; }

std::optional<WaylandView::Clock::duration> WaylandView::TimeToNextTick() const {
  std::optional<Clock::time_point> next;
  for (const TimerSlot& slot : timers_) {
    if (slot.armed && (!next || slot.due < *next)) next = slot.due;
  }
  if (!next) return std::nullopt;
  return std::max(Clock::duration::zero(), *next - Clock::now());
}

void WaylandView::RunDueTimers() {
  const Clock::time_point now = Clock::now();
  for (std::size_t index = 0; index < timers_.size(); ++index) {
    TimerSlot& slot = timers_[index];
    if (!slot.armed || slot.due > now) continue;
    slot.armed = false;
    RunHandler(form_.Caption(), [&] { schedule_->Fired(static_cast<int>(index)); });
  }
}

bool WaylandView::Dispatch(std::optional<Clock::duration> timeout) {
  wl_display* display = globals_.Display();
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) return false;
  }
  // A full socket is flushed again at the next round; anything else is a lost connection,
  // which the read reports.
  if (wl_display_flush(display) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display);
    return false;
  }
  int wait_ms = -1;
  if (timeout) {
    // Rounded up, so that a tick is never woken for a millisecond early and slept again.
    wait_ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*timeout).count());
  }
  pollfd watched{wl_display_get_fd(display), POLLIN, 0};
  const int ready = poll(&watched, 1, wait_ms);
  if (ready > 0 && (watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    if (wl_display_read_events(display) < 0) return false;
  } else {
    wl_display_cancel_read(display);
  }
  return wl_display_dispatch_pending(display) >= 0;
}

void WaylandView::DoEvents() {
  surface_.Present();
  if (!Dispatch(Clock::duration::zero())) return;
  surface_.Present();
  wl_display_flush(globals_.Display());
}

int WaylandView::Run() {
  surface_.LoopStarted();
  for (;;) {
    surface_.Present();
    // A surface closed because its output went away comes back on another one; the output's
    // removal may reach us just after the close, so the compositor is asked to catch up first.
    if (surface_.ClosedByDesktop() && wl_display_roundtrip(globals_.Display()) >= 0 &&
        surface_.ClosedByDesktop()) {
      return 0;
    }
    if (!Dispatch(TimeToNextTick())) {
      std::fprintf(stderr, "orvanta: the Wayland display closed the connection\n");
      return 1;
    }
    RunDueTimers();
  }
}

}  // namespace platform::wayland
