#include "platform/win32/readable_text.h"

#include <cmath>

namespace platform::win32 {
namespace {

// A channel's share of the light the eye sees, from its sRGB byte.
double Linear(unsigned byte) {
  const double value = byte / 255.0;
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double Luminance(ColourRef colour) {
  return 0.2126 * Linear(colour & 0xFF) + 0.7152 * Linear((colour >> 8) & 0xFF) +
         0.0722 * Linear((colour >> 16) & 0xFF);
}

}  // namespace

double ContrastOnWhite(ColourRef colour) { return 1.05 / (Luminance(colour) + 0.05); }

ColourRef ReadableOnWhite(ColourRef wanted) {
  return ContrastOnWhite(wanted) >= kLeastContrastOnWhite ? wanted : 0x000000;
}

}  // namespace platform::win32
