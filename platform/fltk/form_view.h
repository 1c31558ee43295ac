// Mirrors a form on the X11 desktop: it shows the form's window, follows its moves and label
// changes, and gives each of its timers a timer of the system, armed as the view core's
// schedule says and watched by the toolkit's loop.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/fltk/screen_changes.h"
#include "platform/fltk/sign_window.h"
#include "platform/forms/form.h"
#include "platform/view/paint_log.h"
#include "platform/view/timer_schedule.h"

namespace platform::x11 {

class FormView final : public FormObserver, private view::TimerDriver {
 public:
  // Attaches to `form`, its labels and its timers; timers that already run start ticking.
  FormView(Form& form, const DisplayScale& scale, fonts::FontFaces& faces, TextPainter& painter,
           view::PaintLog& paint_log);
  ~FormView() override;
  FormView(const FormView&) = delete;
  FormView& operator=(const FormView&) = delete;

  void FormShown(Form& form) override;
  void FormMoved(Form& form) override;
  void LabelChanged(Label& label, float old_top) override;
  void TimerChanged(Timer& timer) override;

  SignWindow& Window() { return window_; }

 private:
  // One system timer (a timerfd) for each of the form's timers.
  struct TimerSlot {
    FormView* view = nullptr;
    int index = 0;
    int fd = -1;
    std::int64_t due_ns = 0;  // when its tick is due, on the monotonic clock
  };

  void Arm(int slot, std::int64_t delay_ns, bool from_last_due) override;
  void Disarm(int slot) override;
  static void OnTimer(int fd, void* slot);

  Form& form_;
  view::PaintLog& paint_log_;
  SignWindow window_;
  std::vector<TimerSlot> slots_;
  std::optional<view::TimerSchedule> schedule_;  // made once the slots are
  // A sign that no screen shows any more goes where the user can reach it.
  ScreenChanges screen_changes_;
};

}  // namespace platform::x11
