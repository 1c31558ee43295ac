// The DPI setting on Windows, which sets the twips per pixel (see
// platform/forms/display_scale.h). The manifest declares the program aware of each monitor's
// DPI, so Windows gives the real settings and does not stretch the window as a bitmap.
#pragma once

#include <windows.h>

namespace platform::win32 {

// The logical DPI of the main screen; 96 when the screen cannot be asked.
int ScreenDpi();

// The DPI of the monitor `window` stands on; the main screen's where the system cannot tell
// monitors apart (before Windows 10's anniversary update).
int WindowDpi(HWND window);

}  // namespace platform::win32
