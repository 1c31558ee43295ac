/*
 * Checks how ChooseDesktop maps a forced view name and the Wayland display value to a
 * DesktopChoice. With no view forced, a non-empty display means Wayland first with X11 behind it,
 * and an unset or empty display means X11 only.
 */
#include "program/desktop_choice.h"

#include <gtest/gtest.h>

namespace program {
namespace {

TEST(DesktopChoiceTest, ASessionGetsWaylandFirstUnlessAViewIsForced) {
  struct Case {
    const char* view;
    const char* wayland_display;
    DesktopChoice expected;
  };
  // An empty view counts as unset, and names match exactly, so the capitalised "Wayland" is as
  // unknown as "gtk".
  const Case cases[] = {
      {nullptr, "wayland-0", DesktopChoice::kWaylandThenX11},
      {"", "wayland-0", DesktopChoice::kWaylandThenX11},
      {nullptr, nullptr, DesktopChoice::kX11Only},
      {nullptr, "", DesktopChoice::kX11Only},
      {"x11", "wayland-0", DesktopChoice::kX11Only},
      {"wayland", nullptr, DesktopChoice::kWaylandOnly},
      {"Wayland", "wayland-0", DesktopChoice::kUnknownView},
      {"gtk", nullptr, DesktopChoice::kUnknownView},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseDesktop(c.view, c.wayland_display), c.expected)
        << (c.view ? c.view : "(unset)") << " / "
        << (c.wayland_display ? c.wayland_display : "(unset)");
  }
}

}  // namespace
}  // namespace program
