/*
 * Maps the two environment values to a choice. A set ORVANTA_VIEW wins and is matched exactly, so
 * "X11" is an unknown view; otherwise a non-empty WAYLAND_DISPLAY means Wayland first.
 */
#include "program/desktop_choice.h"

#include <string_view>

namespace program {

DesktopChoice ChooseDesktop(const char* orvanta_view, const char* wayland_display) {
  const std::string_view forced = orvanta_view != nullptr ? orvanta_view : "";
  if (forced == "wayland") return DesktopChoice::kWaylandOnly;
  if (forced == "x11") return DesktopChoice::kX11Only;
  if (!forced.empty()) return DesktopChoice::kUnknownView;
  const bool wayland_session = wayland_display != nullptr && *wayland_display != '\0';
  return wayland_session ? DesktopChoice::kWaylandThenX11 : DesktopChoice::kX11Only;
}

}  // namespace program
