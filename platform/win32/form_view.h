// Mirrors a form on the Windows desktop: it shows the form's window, follows its moves and label
// changes, and runs its timers as window timers.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/forms/display_scale.h"
#include "platform/forms/form.h"
#include "platform/win32/paint_log.h"
#include "platform/win32/second_aim.h"
#include "platform/win32/sign_window.h"
#include "platform/win32/timer_resolution.h"

namespace platform::win32 {

class FormView final : public FormObserver {
 public:
  // A timer of this interval ticks on the wall clock's second (see second_aim.h).
  static constexpr int kWholeSecondMs = 1000;

  // Attaches to `form`, its labels and its timers; timers that already run start ticking.
  FormView(Form& form, DisplayScale& scale, PaintLog& paint_log);
  ~FormView() override;
  FormView(const FormView&) = delete;
  FormView& operator=(const FormView&) = delete;

  void FormShown(Form& form) override;
  void FormMoved(Form& form) override;
  void LabelChanged(Label& label, float old_top) override;
  void TimerChanged(Timer& timer) override;

  SignWindow& Window() { return window_; }

 private:
  struct TimerSlot {
    Timer* timer = nullptr;
    bool set = false;  // a window timer with the slot's id counts down
    SecondAim aim;     // for a whole-second timer: the boundary its tick waits for
  };

  // Arms the slot's window timer to fire after `wait_ms`.
  void Arm(std::size_t n, UINT wait_ms);
  void Tick(UINT_PTR id);
  // Runs the whole-second ticks whose boundary has passed while input kept WM_TIMER waiting.
  void TickWhatIsDue();
  void UpdateResolution();

  Form& form_;
  PaintLog& paint_log_;
  TimerResolution resolution_;
  SignWindow window_;
  // The slot of timer id n is slots_[n - 1]: window timer ids must not be 0.
  std::vector<TimerSlot> slots_;
};

}  // namespace platform::win32
