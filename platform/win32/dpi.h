// The DPIs of the Windows desktop. The manifest declares the program aware of each monitor's
// DPI (per-monitor v2), so Windows gives real pixels everywhere and never stretches the window.
//
// Two DPIs are at work (see view::FormPixels). Places on the desktop (the sign's Left and Top,
// the pointer, the screens) are measured at the system DPI, one for the whole desktop: that is
// how a copy of the program that was not DPI-aware saw the desktop, so its setting files keep
// their meaning on any monitor. The window's size, its picture, fonts and label boxes follow
// the DPI of the monitor it stands on.
//
// The per-monitor calls came with Windows 10 1607 (user32) and 8.1 (shcore); they are looked up
// at run time, and shcore is loaded from the system folder alone, so a system without them
// still starts the program with one DPI for everything.
#pragma once

#include <windows.h>

namespace platform::win32 {

// The system DPI (GetDpiForSystem); the main screen's where the call is missing.
int SystemDpi();

// The DPI of the monitor that holds the desktop pixel (x, y), or the nearest one.
int MonitorDpiAt(int x, int y);

// The DPI of the monitor `window` stands on.
int WindowDpi(HWND window);

// A system metric (SM_CXICON, ...) at `dpi`.
int MetricForDpi(int index, int dpi);

}  // namespace platform::win32
