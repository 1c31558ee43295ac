/*
 * Keeps a DPI, clamped when constructed, and rounds twips and points to whole pixels at it.
 */
#include "platform/forms/display_scale.h"

#include <algorithm>
#include <cmath>

namespace platform {

DisplayScale::DisplayScale(double dpi)
    : dpi_(dpi > 0 ? std::clamp(dpi, kMinDpi, kMaxDpi) : kDefaultDpi) {}

int DisplayScale::ToPixels(double twips) const {
  return static_cast<int>(std::nearbyint(twips / TwipsPerPixel()));
}

int DisplayScale::FontPixels(double points) const {
  // Points are 1/72 inch: 12 points at 96 DPI give 16 pixels.
  const int pixels = static_cast<int>(std::nearbyint(points * dpi_ / 72.0));
  return pixels < 1 ? 1 : pixels;
}

}  // namespace platform
