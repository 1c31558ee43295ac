// The start-up that every desktop view goes through: the message loop's services are the
// view's, the view makes its window and the form's mirror, the form loads while the window's
// first showing is held, and the view's loop runs until the desktop closes the window.
#pragma once

#include <functional>

#include "platform/app/app.h"
#include "platform/forms/form.h"
#include "platform/text/text.h"
#include "platform/view/form_mirror.h"

namespace platform::view {

// A view's message loop: the services of the message loop (DoEvents, End, MsgBox; the screens
// come from the mirror), and the loop itself.
class DesktopLoop : public AppBackend {
 public:
  // Runs until the desktop closes the window (which saves nothing); returns the exit status.
  virtual int Run() = 0;
};

// Installs `loop` as the message loop's backend, makes the window and its mirror with
// `make_window` under the handler guard (a system that cannot give the window what it needs
// says so in the runtime-error box), runs Form_Load while the first showing is held, then
// `loop.Run()`. Returns the exit status.
int RunForm(Form& form, DesktopLoop& loop, const std::function<FormMirror&()>& make_window);

}  // namespace platform::view
