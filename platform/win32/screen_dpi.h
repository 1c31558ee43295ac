// The desktop's logical DPI on Windows, which sets the twips per pixel (see
// platform/forms/display_scale.h). The manifest declares the program DPI-aware, so Windows gives
// the real setting and does not stretch the window.
#pragma once

namespace platform::win32 {

// The logical DPI of the screen; 96 when the screen cannot be asked.
int ScreenDpi();

}  // namespace platform::win32
