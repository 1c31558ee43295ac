#include "platform/app/desktop.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/app/app.h"
#include "platform/fltk/desktop_backend.h"
#include "platform/fltk/form_view.h"
#include "platform/fltk/text_painter.h"
#include "platform/fltk/x_errors.h"
#include "platform/fltk/xft_dpi.h"
#include "platform/fonts/font_faces.h"
#include "platform/forms/display_scale.h"
#include "platform/view/paint_log.h"

namespace platform {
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

}  // namespace

int RunOnDesktop(Form& form) {
  x11::InstallXErrorHandlers();
  // FLTK would end the process with a message of its own; open the display first instead.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
      std::fprintf(stderr,
                   "orvanta: no X display: DISPLAY is not set; the sign needs an X11 "
                   "desktop session\n");
    } else {
      std::fprintf(stderr,
                   "orvanta: cannot open the X display \"%s\"; the sign needs an X11 "
                   "desktop session\n",
                   name);
    }
    return 1;
  }
  OpenToolkitDisplay(display);

  const DisplayScale scale(x11::ReadXftDpi(display).value_or(DisplayScale::kDefaultDpi));
  fonts::FontFaces faces;
  x11::TextPainter painter(faces);
  view::PaintLog paint_log;
  x11::DesktopBackend backend(scale, faces, painter);
  AppBackend* previous = SetAppBackend(&backend);
  {
    // Made under the handler guard: a system that cannot give the view its timers says so in
    // the runtime-error box.
    std::optional<x11::FormView> view;
    RunHandler(form.Caption(), [&] { view.emplace(form, scale, faces, painter, paint_log); });
    // Form_Load makes the window visible itself, through Form::Show(); the window maps once
    // Form_Load has put the form in its remembered place.
    view->Window().HoldMap();
    // A box that Form_Load raises is about the sign, which shows first.
    backend.BeforeMessageBox([&view] { view->Window().ReleaseMap(); });
    RunHandler(form.Caption(), [&form] { form.Form_Load(); });
    view->Window().ReleaseMap();
    // Runs until no window is left: the sign ends the program itself on a double-click, so
    // this returns only when the desktop closed the window, which saves nothing.
    Fl::run();
    backend.BeforeMessageBox(nullptr);
  }
  SetAppBackend(previous);
  return 0;
}

}  // namespace platform
