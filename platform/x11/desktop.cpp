#include "platform/x11/desktop.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/fonts/font_faces.h"
#include "platform/forms/display_scale.h"
#include "platform/view/paint_log.h"
#include "platform/view/run_form.h"
#include "platform/x11/message_box.h"
#include "platform/x11/sign_window.h"
#include "platform/x11/text_painter.h"
#include "platform/x11/x_errors.h"
#include "platform/x11/xft_dpi.h"

namespace platform::x11 {
namespace {

// FLTK opens an X input method with the display, and Xlib's input method loads the Compose
// table of a UTF-8 locale: half a megabyte of heap for the life of the program. The sign takes
// no typed text, so the input method is opened under the C locale; everything else keeps the
// user's locale.
void OpenToolkitDisplay(Display* display) {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string ctype = current != nullptr ? current : "C";
  std::setlocale(LC_CTYPE, "C");
  fl_open_display(display);
  std::setlocale(LC_CTYPE, ctype.c_str());
}

class X11Loop final : public view::DesktopLoop {
 public:
  X11Loop(const DisplayScale& scale, X11Text& text) : scale_(scale), text_(text) {}

  void DoEvents() override { Fl::check(); }

  [[noreturn]] void End(int status) override {
    // Requests still buffered (the last moves and paints) reach the display; then the process
    // goes at once. _exit runs no handler and no destructor, and flushes no stdio buffer that
    // an interrupted call may have left half-filled. The display closes the window with the
    // connection, and the OS closes open files.
    if (fl_display != nullptr) XFlush(fl_display);
    _exit(status);
  }

  int MsgBox(const Text& prompt, int style, const Text& title) override {
    return RunMessageBox(prompt, style, title, scale_, text_);
  }

  int Run() override {
    // Runs until no window is left: the sign ends the program itself on a double-click, so
    // this returns only when the desktop closed the window, which saves nothing.
    Fl::run();
    return 0;
  }

 private:
  const DisplayScale& scale_;
  X11Text& text_;
};

}  // namespace

DesktopRun RunOnDesktop(Form& form) {
  InstallXErrorHandlers();
  // FLTK would end the process with a message of its own; open the display first instead.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    DesktopRun refused;
    refused.why_not = name == nullptr || *name == '\0'
                          ? "no X display: DISPLAY is not set; the sign needs an X11 desktop "
                            "session"
                          : std::string("cannot open the X display \"") + name +
                                "\"; the sign needs an X11 desktop session";
    return refused;
  }
  OpenToolkitDisplay(display);

  // X11 has one DPI setting for everything on the display.
  const DisplayScale scale(ReadXftDpi(display).value_or(DisplayScale::kDefaultDpi));
  fonts::FontFaces faces;
  X11Text text(faces);
  view::PaintLog log;
  X11Loop loop(scale, text);
  std::unique_ptr<SignWindow> window;
  const int status = view::RunForm(form, loop, [&]() -> view::FormMirror& {
    window = std::make_unique<SignWindow>(form, scale.Dpi(), text, log);
    return window->Mirror();
  });
  return DesktopRun{true, status, {}};
}

}  // namespace platform::x11
