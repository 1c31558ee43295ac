/*
 * Enumerates the display monitors and collects each one's work area as a pixel rectangle. The
 * callback appends each area, but puts the primary monitor's area at the front.
 */
#include "platform/win32/screen_areas.h"

#include <windows.h>

namespace platform::win32 {
namespace {

BOOL CALLBACK AddScreen(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto& areas = *reinterpret_cast<std::vector<view::PixelRect>*>(data);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // A monitor whose information cannot be read is skipped; returning TRUE keeps the enumeration
  // going.
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  const RECT& work = info.rcWork;
  const view::PixelRect area{work.left, work.top, work.right - work.left, work.bottom - work.top};
  if (info.dwFlags & MONITORINFOF_PRIMARY) {
    areas.insert(areas.begin(), area);
  } else {
    areas.push_back(area);
  }
  return TRUE;
}

}  // namespace

std::vector<view::PixelRect> ReadUsableAreas() {
  std::vector<view::PixelRect> areas;
  EnumDisplayMonitors(nullptr, nullptr, AddScreen, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

}  // namespace platform::win32
