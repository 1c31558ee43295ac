// The Windows view's entry.
#pragma once

#include "platform/app/desktop.h"
#include "platform/forms/form.h"

namespace platform::win32 {

// Runs `form` on the Windows desktop.
DesktopRun RunOnDesktop(Form& form);

}  // namespace platform::win32
