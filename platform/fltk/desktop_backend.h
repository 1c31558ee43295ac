// The message loop's services on the desktop: yielding to the toolkit, ending at once, the
// message box and the screens.
#pragma once

#include <functional>
#include <utility>

#include "platform/app/app.h"
#include "platform/fltk/text_painter.h"
#include "platform/fonts/font_faces.h"
#include "platform/forms/display_scale.h"

namespace platform::x11 {

class DesktopBackend : public AppBackend {
 public:
  DesktopBackend(const DisplayScale& scale, fonts::FontFaces& faces, TextPainter& painter)
      : scale_(scale), faces_(faces), painter_(painter) {}

  void DoEvents() override;
  [[noreturn]] void End(int status) override;
  int MsgBox(const Text& prompt, int style, const Text& title) override;
  std::vector<ScreenArea> Screens() override;

  // Runs before each message box is shown.
  void BeforeMessageBox(std::function<void()> hook) { before_box_ = std::move(hook); }

 private:
  const DisplayScale& scale_;
  fonts::FontFaces& faces_;
  TextPainter& painter_;
  std::function<void()> before_box_;
};

}  // namespace platform::x11
