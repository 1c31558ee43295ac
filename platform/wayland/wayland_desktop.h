// The Wayland view's entry, beside the X11 view's RunOnDesktop.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "platform/wayland/wayland_globals.h"

namespace platform::wayland {

// Shows `form` on the compositor `globals` is connected to, through its Form_Load, and runs the
// loop; returns the exit status.
int RunOnWayland(WaylandGlobals& globals, Form& form);

}  // namespace platform::wayland
