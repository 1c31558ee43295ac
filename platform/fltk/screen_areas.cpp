#include "platform/fltk/screen_areas.h"

#include <FL/Fl.H>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <optional>

namespace platform::desktop {
namespace {

std::optional<PixelArea> Intersection(const PixelArea& a, const PixelArea& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  if (right <= left || bottom <= top) return std::nullopt;
  return PixelArea{left, top, right - left, bottom - top};
}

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

std::optional<PixelArea> ReadWorkArea(Display* display, int screen) {
  // One x, y, width, height for each virtual desktop; the current desktop's counts.
  const std::vector<long> areas = RootCardinals(display, screen, "_NET_WORKAREA", 4 * 64);
  if (areas.size() < 4) return std::nullopt;
  const std::vector<long> current = RootCardinals(display, screen, "_NET_CURRENT_DESKTOP", 1);
  std::size_t desktop = current.empty() ? 0 : static_cast<std::size_t>(current.front());
  if (4 * desktop + 4 > areas.size()) desktop = 0;
  const PixelArea area{
      static_cast<int>(areas[4 * desktop]), static_cast<int>(areas[4 * desktop + 1]),
      static_cast<int>(areas[4 * desktop + 2]), static_cast<int>(areas[4 * desktop + 3])};
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  return area;
}

// RandR's monitors, which follow every change of the outputs, with the primary first; empty
// where the server does not list monitors.
std::vector<PixelArea> ReadMonitors(Display* display, int screen) {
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
  std::vector<PixelArea> monitors;
  for (int n = 0; n < count; ++n) {
    const PixelArea area{info[n].x, info[n].y, info[n].width, info[n].height};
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

std::vector<PixelArea> UsableAreas(const std::vector<PixelArea>& monitors,
                                   const PixelArea* work_area) {
  std::vector<PixelArea> usable;
  for (const PixelArea& monitor : monitors) {
    // _NET_WORKAREA is one rectangle for the whole desktop, so on several monitors it is at
    // best their bounding box less the panels. A window manager that sets it from one monitor
    // alone knows nothing of the others: there the whole monitor counts.
    const std::optional<PixelArea> cut =
        work_area != nullptr ? Intersection(monitor, *work_area) : std::nullopt;
    usable.push_back(cut.value_or(monitor));
  }
  return usable;
}

std::vector<PixelArea> ReadUsableAreas(Display* display, int screen) {
  std::vector<PixelArea> monitors = ReadMonitors(display, screen);
  if (monitors.empty()) {
    // The toolkit's list (Xinerama's, or the whole screen) is read once and kept; read anew.
    Fl::call_screen_init();
    for (int n = 0; n < Fl::screen_count(); ++n) {
      PixelArea area;
      Fl::screen_xywh(area.x, area.y, area.width, area.height, n);
      monitors.push_back(area);
    }
  }
  const std::optional<PixelArea> work_area = ReadWorkArea(display, screen);
  return UsableAreas(monitors, work_area ? &*work_area : nullptr);
}

}  // namespace platform::desktop
