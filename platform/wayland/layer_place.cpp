#include "platform/wayland/layer_place.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/forms/display_scale.h"

namespace platform::wayland {
namespace {

// How far a point lies outside a rectangle, as the sum of both axes' distances.
std::int64_t DistanceOutside(const LogicalRect& rect, int x, int y) {
  const std::int64_t dx =
      x < rect.x ? std::int64_t{rect.x} - x
                 : std::max<std::int64_t>(0, x - (std::int64_t{rect.x} + rect.width - 1));
  const std::int64_t dy =
      y < rect.y ? std::int64_t{rect.y} - y
                 : std::max<std::int64_t>(0, y - (std::int64_t{rect.y} + rect.height - 1));
  return dx + dy;
}

}  // namespace

int LogicalPixels(double twips) {
  static const DisplayScale logical(DisplayScale::kDefaultDpi);
  return logical.ToPixels(twips);
}

std::size_t OutputHolding(std::span<const LogicalRect> outputs, int x, int y) {
  std::size_t best = 0;
  std::int64_t best_distance = std::numeric_limits<std::int64_t>::max();
  for (std::size_t n = 0; n < outputs.size(); ++n) {
    const std::int64_t distance = DistanceOutside(outputs[n], x, y);
    if (distance < best_distance) {
      best = n;
      best_distance = distance;
    }
  }
  return best;
}

LayerPlace PlaceOnOutput(const LogicalRect& output, std::size_t index, float left_twips,
                         float top_twips) {
  return LayerPlace{index, LogicalPixels(left_twips) - output.x,
                    LogicalPixels(top_twips) - output.y};
}

LayerPlace PlaceOnOutputs(std::span<const LogicalRect> outputs, float left_twips, float top_twips) {
  const std::size_t index =
      OutputHolding(outputs, LogicalPixels(left_twips), LogicalPixels(top_twips));
  return PlaceOnOutput(outputs[index], index, left_twips, top_twips);
}

std::vector<ScreenArea> ScreensOf(std::span<const LogicalRect> outputs) {
  std::vector<ScreenArea> screens;
  for (const LogicalRect& output : outputs) {
    screens.push_back(ScreenArea{static_cast<float>(output.x * kTwipsPerLogicalPixel),
                                 static_cast<float>(output.y * kTwipsPerLogicalPixel),
                                 static_cast<float>(output.width * kTwipsPerLogicalPixel),
                                 static_cast<float>(output.height * kTwipsPerLogicalPixel),
                                 static_cast<float>(kTwipsPerLogicalPixel)});
  }
  return screens;
}

void PointerTrack::SeenOnSurface(int origin_x, int origin_y, double x, double y) {
  x_ = origin_x + x;
  y_ = origin_y + y;
}

void PointerTrack::MovedBy(double dx, double dy) {
  x_ += dx;
  y_ += dy;
}

float PointerTrack::FormX(float form_left_twips) const {
  return static_cast<float>(x_ * kTwipsPerLogicalPixel - form_left_twips);
}

float PointerTrack::FormY(float form_top_twips) const {
  return static_cast<float>(y_ * kTwipsPerLogicalPixel - form_top_twips);
}

}  // namespace platform::wayland
