// The desktop view's entry on Windows.
#include "platform/app/desktop.h"

#include <windows.h>

#include <memory>

#include "platform/app/app.h"
#include "platform/forms/display_scale.h"
#include "platform/win32/desktop_backend.h"
#include "platform/win32/form_view.h"
#include "platform/win32/paint_log.h"
#include "platform/win32/screen_dpi.h"

namespace platform {

int RunOnDesktop(Form& form) {
  // The manifest declares the program DPI-aware, so the system reports the real DPI setting
  // here and does not stretch the window; the twips per pixel follow it.
  const DisplayScale scale(win32::ScreenDpi());
  win32::PaintLog paint_log;
  win32::DesktopBackend backend(scale);
  AppBackend* previous = SetAppBackend(&backend);
  int status = 0;
  {
    // A window that cannot be made is the platform's runtime error too.
    std::unique_ptr<win32::FormView> view;
    RunHandler(form.Caption(),
               [&] { view = std::make_unique<win32::FormView>(form, scale, paint_log); });
    backend.SetOwner(view->Window().Handle());
    // Form_Load makes the window visible itself, through Form::Show().
    RunHandler(form.Caption(), [&form] { form.Form_Load(); });
    // Runs until the desktop closes the window, which saves nothing: the sign ends the program
    // itself on a double-click.
    MSG message{};
    while (!backend.QuitRequested()) {
      const BOOL got = GetMessageW(&message, nullptr, 0, 0);
      if (got == 0) break;
      if (got == -1) {
        status = 1;
        break;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  SetAppBackend(previous);
  return status;
}

}  // namespace platform
