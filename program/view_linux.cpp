#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app/desktop.h"
#include "platform/wayland/desktop_choice.h"
#include "platform/wayland/wayland_desktop.h"
#include "platform/wayland/wayland_globals.h"
#include "program/view.h"

namespace program {

int RunOnChosenDesktop(platform::Form& form) {
  using platform::wayland::DesktopChoice;
  const char* forced = std::getenv("ORVANTA_VIEW");
  const DesktopChoice choice =
      platform::wayland::ChooseDesktop(forced, std::getenv("WAYLAND_DISPLAY"));
  switch (choice) {
    case DesktopChoice::kUnknownView:
      std::fprintf(stderr, "orvanta: ORVANTA_VIEW is \"%s\"; it must be \"x11\" or \"wayland\"\n",
                   forced);
      return 1;
    case DesktopChoice::kX11Only:
      return platform::RunOnDesktop(form);
    case DesktopChoice::kWaylandOnly:
    case DesktopChoice::kWaylandThenX11:
      break;
  }
  std::string why_not;
  const auto globals = platform::wayland::WaylandGlobals::Connect(why_not);
  if (globals) return platform::wayland::RunOnWayland(*globals, form);
  if (choice == DesktopChoice::kWaylandOnly) {
    std::fprintf(stderr, "orvanta: the Wayland view cannot start: %s\n", why_not.c_str());
    return 1;
  }
  return platform::RunOnDesktop(form);
}

}  // namespace program
