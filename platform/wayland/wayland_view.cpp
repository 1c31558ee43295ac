#include "platform/wayland/wayland_view.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/app/app.h"

namespace platform::wayland {
namespace {

bool Ticks(const Timer& timer) { return timer.Running() && timer.Interval() > 0; }

}  // namespace

WaylandView::WaylandView(WaylandGlobals& globals, Form& form, desktop::FontFaces& faces,
                         GlyphPainter& painter, desktop::PaintLog& paint_log)
    : globals_(globals),
      form_(form),
      paint_log_(paint_log),
      surface_(globals, form, faces, painter, paint_log) {
  for (Timer* timer : form.Timers()) timers_.push_back(TimerSlot{timer, false, {}});
  form.SetObserver(this);
  for (Label* label : form.Labels()) label->SetObserver(this);
  for (Timer* timer : form.Timers()) {
    timer->SetObserver(this);
    TimerChanged(*timer);
  }
  globals_.OnOutputRemoved([this] { surface_.OutputRemoved(); });
}

WaylandView::~WaylandView() {
  globals_.OnOutputRemoved(nullptr);
  for (Timer* timer : form_.Timers()) timer->SetObserver(nullptr);
  for (Label* label : form_.Labels()) label->SetObserver(nullptr);
  form_.SetObserver(nullptr);
}

void WaylandView::FormShown(Form&) { surface_.ShowForm(); }

void WaylandView::FormMoved(Form&) { surface_.FollowForm(); }

void WaylandView::LabelChanged(Label& label, float old_top) {
  surface_.DamageLabel(label, old_top);
  surface_.DamageLabel(label, label.Top());
}

WaylandView::TimerSlot* WaylandView::SlotOf(const Timer& timer) {
  for (TimerSlot& slot : timers_) {
    if (slot.timer == &timer) return &slot;
  }
  return nullptr;
}

void WaylandView::TimerChanged(Timer& timer) {
  TimerSlot* slot = SlotOf(timer);
  if (slot == nullptr) return;
  paint_log_.TimerChanged(timer.Interval(), timer.Running());
  if (!Ticks(timer)) {
    slot->waiting = false;
  } else if (!slot->waiting) {
    // Starting a timer that runs already leaves its waiting tick as it is.
    slot->waiting = true;
    slot->due = Clock::now() + std::chrono::milliseconds(timer.Interval());
  }
}

std::optional<WaylandView::Clock::duration> WaylandView::TimeToNextTick() const {
  std::optional<Clock::time_point> next;
  for (const TimerSlot& slot : timers_) {
    if (slot.waiting && (!next || slot.due < *next)) next = slot.due;
  }
  if (!next) return std::nullopt;
  return std::max(Clock::duration::zero(), *next - Clock::now());
}

void WaylandView::RunDueTimers() {
  const Clock::time_point now = Clock::now();
  for (TimerSlot& slot : timers_) {
    if (!slot.waiting || slot.due > now) continue;
    Timer& timer = *slot.timer;
    // The next tick is due one interval after this one was due, not after the handler ends, so
    // a 20 ms timer keeps its pace; after a long stall it counts from now instead of catching
    // up with a burst. Should the handler stop the timer, that tick is dropped again.
    const auto interval = std::chrono::milliseconds(timer.Interval());
    slot.due += interval;
    if (slot.due <= now) slot.due = now + interval;
    RunHandler(form_.Caption(), [&timer] { timer.Tick(); });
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
