// Mirrors a form on the Windows desktop: it shows the form's window, follows its moves and label
// changes, and runs its timers on the view core's schedule with window timers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/forms/display_scale.h"
#include "platform/forms/form.h"
#include "platform/view/paint_log.h"
#include "platform/view/timer_schedule.h"
#include "platform/win32/sign_window.h"
#include "platform/win32/timer_resolution.h"

namespace platform::win32 {

class FormView final : public FormObserver, private view::TimerDriver {
 public:
  // Attaches to `form`, its labels and its timers; timers that already run start ticking.
  FormView(Form& form, DisplayScale& scale, view::PaintLog& paint_log);
  ~FormView() override;
  FormView(const FormView&) = delete;
  FormView& operator=(const FormView&) = delete;

  void FormShown(Form& form) override;
  void FormMoved(Form& form) override;
  void LabelChanged(Label& label, float old_top) override;
  void TimerChanged(Timer& timer) override;

  SignWindow& Window() { return window_; }

 private:
  // One window timer per form timer; window timer ids must not be 0, so slot n has id n + 1.
  struct SystemTimer {
    bool armed = false;
    std::int64_t due_ns = 0;  // on the steady clock
  };

  void Arm(int slot, std::int64_t delay_ns, bool from_last_due) override;
  void Disarm(int slot) override;
  void Fire(int slot);
  // Runs the ticks that are due but wait behind input: WM_TIMER comes only when no input
  // waits, so a fast drag would otherwise stop the clock.
  void FireWhatIsDue();
  void UpdateResolution();

  Form& form_;
  view::PaintLog& paint_log_;
  TimerResolution resolution_;
  SignWindow window_;
  std::vector<SystemTimer> timers_;
  std::vector<bool> ticking_;  // per form timer, as last logged
  view::TimerSchedule schedule_;
};

}  // namespace platform::win32
