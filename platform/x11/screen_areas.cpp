#include "platform/x11/screen_areas.h"

#include <FL/Fl.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <optional>

#include "platform/view/usable_areas.h"

namespace platform::x11 {
namespace {

// The root window's CARDINAL property as longs; empty when it is not set.
std::vector<long> RootCardinals(Display* display, int screen, const char* name, long most) {
  const Atom property = XInternAtom(display, name, True);
  if (property == None) return {};
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(display, RootWindow(display, screen), property, 0, most, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    // Xlib hands 32-bit items over as longs.
    if (type == XA_CARDINAL && format == 32) {
      const auto* items = reinterpret_cast<const long*>(data);
      values.assign(items, items + count);
    }
    XFree(data);
  }
  return values;
}

std::optional<view::PixelRect> ReadWorkArea(Display* display, int screen) {
  // One x, y, width, height for each virtual desktop; the current desktop's counts.
  const std::vector<long> areas = RootCardinals(display, screen, "_NET_WORKAREA", 4 * 64);
  if (areas.size() < 4) return std::nullopt;
  const std::vector<long> current = RootCardinals(display, screen, "_NET_CURRENT_DESKTOP", 1);
  std::size_t desktop = current.empty() ? 0 : static_cast<std::size_t>(current.front());
  if (4 * desktop + 4 > areas.size()) desktop = 0;
  const view::PixelRect area{
      static_cast<int>(areas[4 * desktop]), static_cast<int>(areas[4 * desktop + 1]),
      static_cast<int>(areas[4 * desktop + 2]), static_cast<int>(areas[4 * desktop + 3])};
  if (area.Empty()) return std::nullopt;
  return area;
}

// RandR's monitors, which follow every change of the outputs, with the primary first; empty
// where the server does not list monitors.
std::vector<view::PixelRect> ReadMonitors(Display* display, int screen) {
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (!XRRQueryExtension(display, &event_base, &error_base) ||
      !XRRQueryVersion(display, &major, &minor) || major * 100 + minor < 105) {
    return {};
  }
  int count = 0;
  XRRMonitorInfo* info = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
  std::vector<view::PixelRect> monitors;
  for (int n = 0; n < count; ++n) {
    const view::PixelRect area{info[n].x, info[n].y, info[n].width, info[n].height};
    if (info[n].primary) {
      monitors.insert(monitors.begin(), area);
    } else {
      monitors.push_back(area);
    }
  }
  if (info != nullptr) XRRFreeMonitors(info);
  return monitors;
}

}  // namespace

std::vector<view::PixelRect> ReadUsableAreas(Display* display, int screen) {
  std::vector<view::PixelRect> monitors = ReadMonitors(display, screen);
  if (monitors.empty()) {
    // The toolkit's list (Xinerama's, or the whole screen) is read once and kept; read anew.
    Fl::call_screen_init();
    for (int n = 0; n < Fl::screen_count(); ++n) {
      view::PixelRect area;
      Fl::screen_xywh(area.x, area.y, area.w, area.h, n);
      monitors.push_back(area);
    }
  }
  return view::UsableAreas(monitors, ReadWorkArea(display, screen));
}

}  // namespace platform::x11
