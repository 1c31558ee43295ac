// The Wayland view's entry.
#pragma once

#include "platform/app/desktop.h"
#include "platform/forms/form.h"

namespace platform::wayland {

// Connects to the compositor named by WAYLAND_DISPLAY and runs `form` on it; not started where
// there is no compositor or it lacks the layer shell.
DesktopRun RunOnDesktop(Form& form);

}  // namespace platform::wayland
