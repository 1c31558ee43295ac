// What a desktop view's entry answers. Each view (platform/x11, platform/wayland,
// platform/win32) has one entry of the same form, `RunOnDesktop(Form&)` in its own namespace,
// declared in its desktop.h: it opens its desktop, shows the form through its Form_Load and runs
// the message loop. The program chooses the view (program/).
#pragma once

#include <string>

namespace platform {

struct DesktopRun {
  // False when the view could not open its desktop; `why_not` then says why, and nothing was
  // shown.
  bool started = false;
  int status = 1;  // the exit status, once started
  std::string why_not;
};

}  // namespace platform
