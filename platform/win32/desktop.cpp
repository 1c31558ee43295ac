// The desktop view's entry on Windows.
#include "platform/win32/desktop.h"

#include <windows.h>

#include <memory>

#include "platform/app/app.h"
#include "platform/forms/display_scale.h"
#include "platform/view/paint_log.h"
#include "platform/win32/desktop_backend.h"
#include "platform/win32/form_view.h"
#include "platform/win32/screen_dpi.h"

namespace platform::win32 {

DesktopRun RunOnDesktop(Form& form) {
  // DLLs that the program loads by name come from the system folder alone, never from the
  // program's folder, where anyone who can leave a file beside the exe (a Downloads folder)
  // could plant one.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  // The manifest declares the program aware of each monitor's DPI, so the system reports the
  // real settings and does not stretch the window; the twips per pixel follow the monitor the
  // window stands on, starting with the main one's.
  DisplayScale scale(ScreenDpi());
  view::PaintLog paint_log;
  DesktopBackend backend(scale);
  AppBackend* previous = SetAppBackend(&backend);
  int status = 0;
  {
    // A window that cannot be made is the platform's runtime error too.
    std::unique_ptr<FormView> view;
    RunHandler(form.Caption(), [&] { view = std::make_unique<FormView>(form, scale, paint_log); });
    backend.SetOwner(view->Window().Handle());
    backend.SetBeforeYield([&view] { view->Window().ApplyPendingMove(); });
    // Form_Load makes the window visible itself, through Form::Show().
    view->Window().RunFormHandler([&form] { form.Form_Load(); });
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
  backend.SetBeforeYield(nullptr);
  SetAppBackend(previous);
  return DesktopRun{true, status, {}};
}

}  // namespace platform::win32
