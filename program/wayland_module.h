// The Wayland view, from its module (liborvanta_wayland.so), loaded only when the Wayland view
// is tried, so that the X11 sign maps none of the libraries only Wayland needs.
#pragma once

#include "platform/app/desktop.h"
#include "platform/forms/form.h"

namespace program {

// platform::wayland::RunOnDesktop, from the module; not started, with the reason, where the
// module cannot be loaded.
platform::DesktopRun RunWaylandModule(platform::Form& form);

}  // namespace program
