// Mirrors a form on the Windows desktop: it shows the form's window, follows its moves and label
// changes, and runs its timers as window timers.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/forms/display_scale.h"
#include "platform/forms/form.h"
#include "platform/win32/paint_log.h"
#include "platform/win32/sign_window.h"
#include "platform/win32/timer_resolution.h"

namespace platform::win32 {

class FormView final : public FormObserver {
 public:
  // Attaches to `form`, its labels and its timers; timers that already run start ticking.
  FormView(Form& form, const DisplayScale& scale, PaintLog& paint_log);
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
  };

  void Tick(UINT_PTR id);
  void UpdateResolution();

  Form& form_;
  PaintLog& paint_log_;
  TimerResolution resolution_;
  SignWindow window_;
  // The slot of timer id n is slots_[n - 1]: window timer ids must not be 0.
  std::vector<TimerSlot> slots_;
};

}  // namespace platform::win32
