// Runs the form on the desktop view that fits the session: the one view on Windows; on Linux
// Wayland's or X11's.
#pragma once

#include "platform/forms/form.h"

namespace program {

// Returns the exit status. A view that cannot start says why on stderr, and the status is 1.
int RunOnChosenDesktop(platform::Form& form);

}  // namespace program
