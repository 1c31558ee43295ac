// The sign on the Windows desktop: a borderless popup without a task-bar button, painted through
// a back buffer, that is the form mirror's surface. It places and paints the window as the
// mirror says, runs its timers as window timers, and turns the mouse's messages and the
// desktop's reports into calls of the mirror. It never takes the focus: a click or a drag on the
// sign leaves the keyboard with the window the user types in.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/forms/form.h"
#include "platform/view/desktop_surface.h"
#include "platform/view/form_mirror.h"
#include "platform/view/paint_log.h"
#include "platform/win32/text_painter.h"
#include "platform/win32/window_buffer.h"
#include "platform/win32/window_timers.h"

namespace platform::win32 {

class SignWindow final : public view::DesktopSurface {
 public:
  // Creates the window, hidden, at the form's place and at the DPI of the monitor that holds
  // it. Throws platform::RuntimeError when the system gives no window.
  SignWindow(Form& form, view::PaintLog& log);
  ~SignWindow() override;
  SignWindow(const SignWindow&) = delete;
  SignWindow& operator=(const SignWindow&) = delete;

  view::FormMirror& Mirror() { return mirror_; }
  HWND Handle() const { return window_; }

  // view::DesktopSurface
  void ShowWindow(const view::PixelRect& place, const view::WindowLook& look) override;
  void MoveWindow(const view::PixelRect& place) override;
  void PaintWanted() override { paint_wanted_ = true; }
  void HandlersEnded() override;
  void ArmTimer(int slot, std::int64_t due_ns) override { timers_.Arm(slot, due_ns); }
  void DisarmTimer(int slot) override { timers_.Disarm(slot); }
  void TickingIntervalChanged(int shortest_ms) override {
    timers_.TickingIntervalChanged(shortest_ms);
  }
  std::vector<view::PixelRect> UsableAreas() override;
  view::DoubleClickRule ReadDoubleClickRule() override;
  view::PixelSize MeasureLabel(const Label& label, std::u16string_view text, int pixels,
                               int width) override;

 private:
  class Canvas;

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

  // Takes the window's DPI: fonts, picture and icons follow it, and the window is painted whole.
  void ScaleTo(int dpi);
  void DpiChanged(int dpi, const RECT& suggested);
  void TakePicture();
  void TakeIcons();
  // Paints the labels that handlers changed into the back buffer, and those parts on the screen.
  void PaintChanges();
  void Paint();
  void Mouse(UINT message, WPARAM wparam);
  void Moved(const WINDOWPOS& place);
  void ColoursChanged();

  view::FormMirror mirror_;
  WindowTimers timers_;
  TextPainter text_;
  WindowBuffer buffer_;
  HWND window_ = nullptr;

  bool paint_wanted_ = false;
  // The back buffer no longer holds what the window shows (a new scale, new colours).
  bool recompose_ = false;
  // Set while we give up the capture ourselves, at the release of the last held button.
  bool releasing_capture_ = false;

  std::span<const std::uint8_t> picture_source_;
  std::span<const std::uint8_t> icon_source_;
  HICON big_icon_ = nullptr;
  HICON small_icon_ = nullptr;
};

}  // namespace platform::win32
