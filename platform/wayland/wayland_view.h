// Mirrors a form on a Wayland desktop: it shows the sign's surface, follows the form's moves and
// label changes, and runs its timers and the connection's events in one loop.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/forms/form.h"
#include "platform/view/timer_schedule.h"
#include "platform/wayland/sign_surface.h"

namespace platform::wayland {

class WaylandView final : public FormObserver, private view::TimerDriver {
 public:
  // Attaches to `form`, its labels and its timers; timers that already run start ticking.
  WaylandView(WaylandGlobals& globals, Form& form, fonts::FontFaces& faces, GlyphPainter& painter,
              view::PaintLog& paint_log);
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
  // One system timer per form timer, kept as the time it goes off; the schedule arms them.
  struct TimerSlot {
    bool armed = false;
    Clock::time_point due;
  };

  // view::TimerDriver
  void Arm(int slot, std::int64_t delay_ns, bool from_last_due) override;
  void Disarm(int slot) override;

  // Waits for events up to `timeout` (none: as long as it takes) and dispatches them. False when
  // the connection is lost.
  bool Dispatch(std::optional<Clock::duration> timeout);
  void RunDueTimers();
  std::optional<Clock::duration> TimeToNextTick() const;

  WaylandGlobals& globals_;
  Form& form_;
  view::PaintLog& paint_log_;
  SignSurface surface_;
  std::vector<TimerSlot> timers_;
  std::optional<view::TimerSchedule> schedule_;  // made once the slots are there
};

}  // namespace platform::wayland
