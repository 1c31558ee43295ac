// The native window that shows a form: a borderless popup without a task-bar button that paints
// the white ground, the picture and the labels through a back buffer, and turns the mouse's
// messages into calls of the form's handlers.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/forms/display_scale.h"
#include "platform/forms/form.h"
#include "platform/forms/mouse_router.h"
#include "platform/view/form_pixels.h"
#include "platform/view/label_fit.h"
#include "platform/view/paint_log.h"
#include "platform/win32/label_fonts.h"
#include "platform/win32/picture.h"

namespace platform::win32 {

class SignWindow {
 public:
  // Creates the window, hidden, at the form's place. Ticks of window timers go to `on_timer`
  // with the timer's id; `before_input` runs before each mouse message is handled. `scale`
  // follows the DPI of the monitor the window stands on.
  SignWindow(Form& form, DisplayScale& scale, view::PaintLog& paint_log,
             std::function<void(UINT_PTR)> on_timer, std::function<void()> before_input);
  ~SignWindow();
  SignWindow(const SignWindow&) = delete;
  SignWindow& operator=(const SignWindow&) = delete;

  HWND Handle() const { return window_; }

  // Takes the form's caption, picture and icon, puts the window at the form's place and shows
  // it, painted.
  void ShowForm();
  // Moves the window to the form's Left and Top (and size): at once, or inside a handler when
  // the handler ends.
  void FollowForm();
  // Marks the label's box with its Top at `top` twips for repainting.
  void DamageLabel(const Label& label, float top);

  // Runs a form's handler (see RunHandler). The moves it makes reach the window as one move
  // when it ends, and the labels it changed are painted then.
  void RunFormHandler(const std::function<void()>& handler);
  // Makes the move that a running handler has left waiting; a handler that yields calls it.
  void ApplyPendingMove();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

  RECT PlaceInPixels() const;
  void MoveTo(const RECT& place);
  // Takes the DPI of the monitor the window stands on: the scale, fonts and picture follow it.
  void ScaleTo(int dpi);
  void DpiChanged(int dpi, const RECT& suggested);
  RECT LabelBox(const Label& label, float top) const;
  void TakePicture();
  void TakeIcon();
  void Paint();
  // Paints `area` of the back buffer: ground, picture, then every label that reaches into it.
  // Returns how many labels were drawn.
  int Compose(HRGN area);
  void FitBackBuffer(HDC window_dc, int width, int height);
  void Mouse(MouseAction action, int button, WPARAM key_state);
  void CaptureLost();
  void ScreensChanged();
  void Moved(const WINDOWPOS& place);

  Form& form_;
  DisplayScale& scale_;
  view::PaintLog& paint_log_;
  view::FormPixels pixels_;
  std::function<void(UINT_PTR)> on_timer_;
  std::function<void()> before_input_;
  MouseRouter router_;
  LabelFonts fonts_;
  HWND window_ = nullptr;

  int handlers_running_ = 0;
  bool move_pending_ = false;
  bool paint_pending_ = false;
  // Set while we give up the capture ourselves, at the release of the last held button.
  bool releasing_capture_ = false;

  const std::uint8_t* picture_source_ = nullptr;
  Picture picture_;
  HDC picture_dc_ = nullptr;
  HGDIOBJ picture_dc_default_ = nullptr;  // the DC's own bitmap while the picture is selected
  const std::uint8_t* icon_source_ = nullptr;
  HICON big_icon_ = nullptr;
  HICON small_icon_ = nullptr;

  // The whole window as last composed; paints copy from it, so nothing flickers.
  HDC back_dc_ = nullptr;
  HBITMAP back_bitmap_ = nullptr;
  HGDIOBJ back_dc_default_ = nullptr;
  HGDIOBJ back_dc_font_ = nullptr;  // the DC's own font, selected again between paints
  int back_width_ = 0;
  int back_height_ = 0;
  view::LabelFitMemo fitted_sizes_;
};

}  // namespace platform::win32
