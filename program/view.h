// Runs the form on the desktop view that fits the session: the one view on Windows; on Linux
// Wayland's or X11's.
#pragma once

#include "platform/forms/form.h"

namespace program {

int RunOnChosenDesktop(platform::Form& form);

}  // namespace program
