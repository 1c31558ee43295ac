/*
 * Starts the view that ChooseDesktop names and turns its run into an exit status. A view that ran
 * returns its own status; one that could not start has its reason printed by Finish and gives 1.
 */
#include <cstdio>
#include <cstdlib>

#include "platform/app/desktop.h"
#include "platform/x11/desktop.h"
#include "program/desktop_choice.h"
#include "program/view.h"
#include "program/wayland_module.h"

namespace program {
namespace {

int Finish(const platform::DesktopRun& run, const char* view) {
  if (run.started) return run.status;
  std::fprintf(stderr, "orvanta: the %s view cannot start: %s\n", view, run.why_not.c_str());
  return 1;
}

}  // namespace

int RunOnChosenDesktop(platform::Form& form) {
  const char* forced = std::getenv("ORVANTA_VIEW");
  const DesktopChoice choice = ChooseDesktop(forced, std::getenv("WAYLAND_DISPLAY"));
  switch (choice) {
    case DesktopChoice::kUnknownView:
      // forced is non-null here, since an unset ORVANTA_VIEW never yields kUnknownView, so passing
      // it to %s is sound.
      std::fprintf(stderr, "orvanta: ORVANTA_VIEW is \"%s\"; it must be \"x11\" or \"wayland\"\n",
                   forced);
      return 1;
    case DesktopChoice::kX11Only:
      return Finish(platform::x11::RunOnDesktop(form), "X11");
    case DesktopChoice::kWaylandOnly:
      return Finish(RunWaylandModule(form), "Wayland");
    case DesktopChoice::kWaylandThenX11:
      break;
  }
  // A Wayland session whose compositor has no layer shell (GNOME) runs the X11 view through
  // XWayland, without a word.
  const platform::DesktopRun wayland = RunWaylandModule(form);
  // A failed Wayland start drops its reason; only an X11 failure is printed.
  if (wayland.started) return wayland.status;
  return Finish(platform::x11::RunOnDesktop(form), "X11");
}

}  // namespace program
