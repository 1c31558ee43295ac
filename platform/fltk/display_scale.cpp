/*
 * Converts twips and font points to pixels at a clamped DPI, and parses a DPI value from text.
 */
#include "platform/fltk/display_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform::desktop {

// NaN, zero and negatives all fail dpi > 0 and take the default.
DisplayScale::DisplayScale(double dpi)
    : dpi_(dpi > 0 ? std::clamp(dpi, kMinDpi, kMaxDpi) : kDefaultDpi) {}

int DisplayScale::ToPixels(double twips) const {
  return static_cast<int>(std::nearbyint(twips / TwipsPerPixel()));
}

int DisplayScale::FontPixels(double points) const {
  // For example, 9 points at 96 DPI give 9 * 96 / 72 = 12 pixels; the result is never below 1.
  const int pixels = static_cast<int>(std::nearbyint(points * dpi_ / 72.0));
  return pixels < 1 ? 1 : pixels;
}

std::optional<double> ParseDpi(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars, unlike strtod, ignores the locale: the resource always has a decimal point.
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects empty text and any trailing characters, such as "96x"; the next line rejects infinite,
  // zero and negative values.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

}  // namespace platform::desktop
