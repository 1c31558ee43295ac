// Which desktop view the program starts on Linux: the native Wayland view where the session is a
// Wayland one whose compositor offers the layer shell, the X11 view otherwise (XWayland included).
// ORVANTA_VIEW=x11 or ORVANTA_VIEW=wayland forces one.
#pragma once

namespace program {

enum class DesktopChoice {
  kWaylandThenX11,  // try Wayland; where it cannot start, X11 without a word
  kWaylandOnly,     // forced: where Wayland cannot start, say why and end with status 1
  kX11Only,
  kUnknownView,  // ORVANTA_VIEW names no view: say so and end with status 1
};

// From the values of ORVANTA_VIEW and WAYLAND_DISPLAY; null or empty means unset.
DesktopChoice ChooseDesktop(const char* orvanta_view, const char* wayland_display);

}  // namespace program
