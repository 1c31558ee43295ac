// The X11 view's entry.
#pragma once

#include "platform/app/desktop.h"
#include "platform/forms/form.h"

namespace platform::x11 {

// Opens the X display named by DISPLAY and runs `form` on it.
DesktopRun RunOnDesktop(Form& form);

}  // namespace platform::x11
