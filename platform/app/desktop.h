// The desktop view's entry: whichever view the program is built with (X11 or Windows) shows the
// form and runs the message loop behind this one function, so the program's main needs no
// knowledge of the system.
#pragma once

#include "platform/forms/form.h"

namespace platform {

// Opens the desktop, shows `form` through its Form_Load, runs the message loop; returns the
// exit status. Without a desktop it says so clearly and returns 1.
int RunOnDesktop(Form& form);

}  // namespace platform
