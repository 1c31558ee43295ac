/*
 * Runs the one Windows view; a view that did not start gives status 1.
 */
#include "platform/win32/desktop.h"
#include "program/view.h"

namespace program {

int RunOnChosenDesktop(platform::Form& form) {
  const platform::DesktopRun run = platform::win32::RunOnDesktop(form);
  return run.started ? run.status : 1;
}

}  // namespace program
