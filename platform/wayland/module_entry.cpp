// The entry of the Wayland view's module (liborvanta_wayland.so), which the program loads only
// when it runs the Wayland view: the X11 sign then never maps libwayland, libxkbcommon or
// libffi. The program finds the entry by this C name (program/wayland_module.cpp).
#include "platform/app/desktop.h"
#include "platform/wayland/desktop.h"

extern "C" __attribute__((visibility("default"))) void orvanta_wayland_run_on_desktop(
    platform::Form* form, platform::DesktopRun* run) {
  *run = platform::wayland::RunOnDesktop(*form);
}
