/*
 * Picks the output a desktop point belongs to, by the least distance outside each output's
 * rectangle, then turns the point into margins from that output's top-left corner.
 */
#include "platform/wayland/layer_place.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform::wayland {
namespace {

// How far a point lies outside a rectangle, as the sum of both axes' distances.
std::int64_t DistanceOutside(const view::PixelRect& rect, int x, int y) {
  // With rect.x 0 and w 100, x = 100 gives dx 1, x = -5 gives 5, and x inside gives 0.
  const std::int64_t dx = x < rect.x
                              ? std::int64_t{rect.x} - x
                              : std::max<std::int64_t>(0, x - (std::int64_t{rect.x} + rect.w - 1));
  const std::int64_t dy = y < rect.y
                              ? std::int64_t{rect.y} - y
                              : std::max<std::int64_t>(0, y - (std::int64_t{rect.y} + rect.h - 1));
  return dx + dy;
}

}  // namespace

std::size_t OutputHolding(std::span<const view::PixelRect> outputs, int x, int y) {
  std::size_t best = 0;
  std::int64_t best_distance = std::numeric_limits<std::int64_t>::max();
  for (std::size_t n = 0; n < outputs.size(); ++n) {
    const std::int64_t distance = DistanceOutside(outputs[n], x, y);
    // Strictly less, so the first of several equally near or containing outputs wins.
    if (distance < best_distance) {
      best = n;
      best_distance = distance;
    }
  }
  return best;
}

LayerMargins MarginsOn(const view::PixelRect& output, int x, int y) {
  // An output at (1920, 0) and point (2000, 50) give margins {80, 50}.
  return LayerMargins{x - output.x, y - output.y};
}

}  // namespace platform::wayland
