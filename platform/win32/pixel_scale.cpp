/*
 * Converts twips and font points to whole pixels at a given DPI, and reads the screen's logical
 * DPI, falling back to 96.
 */
#include "platform/win32/pixel_scale.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace platform::win32 {

PixelScale::PixelScale(int dpi) : dpi_(dpi > 0 ? dpi : 96) {}

int PixelScale::ToPixels(double twips) const {
  return static_cast<int>(std::nearbyint(twips / TwipsPerPixel()));
}

int PixelScale::FontPixels(double points) const {
  // Points are 72 to the inch: 12 points at 96 DPI give 12 * 96 / 72 = 16 pixels.
  return std::max(1, static_cast<int>(std::nearbyint(points * dpi_ / 72.0)));
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 96;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace platform::win32
