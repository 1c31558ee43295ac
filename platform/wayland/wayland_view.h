// Mirrors a form on a Wayland desktop: it shows the sign's surface, follows the form's moves and
// label changes, and runs its timers and the connection's events in one loop.
#pragma once

#include <chrono>
#include <vector>

#include "platform/forms/form.h"
#include "platform/wayland/sign_surface.h"

namespace platform::wayland {

class WaylandView final : public FormObserver {
 public:
  // Attaches to `form`, its labels and its timers; timers that already run start ticking.
  WaylandView(WaylandGlobals& globals, Form& form, desktop::FontFaces& faces, GlyphPainter& painter,
              desktop::PaintLog& paint_log);
  ~WaylandView() override;
  WaylandView(const WaylandView&) = delete;
  WaylandView& operator=(const WaylandView&) = delete;

  void FormShown(Form& form) override;
  void FormMoved(Form& form) override;
  void LabelChanged(Label& label, float old_top) override;
  void TimerChanged(Timer& timer) override;

  // Runs until the compositor closes the sign (status 0, nothing saved) or the connection (a
  // message, status 1).
  int Run();
  // Dispatches the events that wait, paints what changed, and returns.
  void DoEvents();

 private:
  using Clock = std::chrono::steady_clock;
  // One per timer: at most one tick waits at any time, due at `due`.
  struct TimerSlot {
    Timer* timer = nullptr;
    bool waiting = false;
    Clock::time_point due;
  };

  // Waits for events up to `timeout` (none: as long as it takes) and dispatches them. False when
  // the connection is lost.
  bool Dispatch(std::optional<Clock::duration> timeout);
  void RunDueTimers();
  std::optional<Clock::duration> TimeToNextTick() const;
  TimerSlot* SlotOf(const Timer& timer);

  WaylandGlobals& globals_;
  Form& form_;
  desktop::PaintLog& paint_log_;
  SignSurface surface_;
  std::vector<TimerSlot> timers_;
};

}  // namespace platform::wayland
