#include "platform/view/box_icon.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace platform::view {
namespace {

constexpr std::uint32_t kStopRed = 0xD22323;
constexpr std::uint32_t kMarkBlue = 0x1E5AC8;
constexpr std::uint32_t kWarningYellow = 0xFAC81E;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// A shape in the icon's own square, 0 to 1 on each axis, y downwards.
using Shape = std::function<bool(double x, double y)>;

Shape Disc(double cx, double cy, double r) {
  return [=](double x, double y) { return std::hypot(x - cx, y - cy) <= r; };
}

// A stroke of half-width `h` from (x0, y0) to (x1, y1), with round ends.
Shape Stroke(double x0, double y0, double x1, double y1, double h) {
  return [=](double x, double y) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= h;
  };
}

// Part of a ring of radius r and half-width h, from angle `from` to `to` (degrees, clockwise on
// the screen from the right).
Shape Arc(double cx, double cy, double r, double h, double from, double to) {
  return [=](double x, double y) {
    const double angle = std::atan2(y - cy, x - cx) * 180 / std::numbers::pi;
    return std::abs(std::hypot(x - cx, y - cy) - r) <= h && angle >= from && angle <= to;
  };
}

Shape Triangle(double x0, double y0, double x1, double y1, double x2, double y2) {
  return [=](double x, double y) {
    const auto side = [&](double ax, double ay, double bx, double by) {
      return (bx - ax) * (y - ay) - (by - ay) * (x - ax);
    };
    const double a = side(x0, y0, x1, y1);
    const double b = side(x1, y1, x2, y2);
    const double c = side(x2, y2, x0, y0);
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
  };
}

// The coverage of the union of `shapes`, from 4 x 4 samples a pixel.
IconLayer Layer(std::uint32_t colour, const std::vector<Shape>& shapes, int size) {
  constexpr int kSamples = 4;
  IconLayer layer{colour, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size)};
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double x = (column + (sx + 0.5) / kSamples) / size;
          const double y = (row + (sy + 0.5) / kSamples) / size;
          inside += std::any_of(shapes.begin(), shapes.end(),
                                [&](const Shape& shape) { return shape(x, y); })
                        ? 1
                        : 0;
        }
      }
      layer.coverage[static_cast<std::size_t>(row) * size + column] = static_cast<std::uint8_t>(
          (inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
    }
  }
  return layer;
}

}  // namespace

std::vector<IconLayer> BoxIconLayers(BoxIcon kind, int size) {
  if (size <= 0) return {};
  const Shape round = Disc(0.5, 0.5, 0.5);
  switch (kind) {
    case BoxIcon::kNone:
      return {};
    case BoxIcon::kStop: {
      // A white cross on a red disc; its strokes keep to the middle square.
      const double h = std::max(1.0 / size, 0.05);
      return {Layer(kStopRed, {round}, size),
              Layer(kWhite, {Stroke(0.3, 0.3, 0.7, 0.7, h), Stroke(0.7, 0.3, 0.3, 0.7, h)}, size)};
    }
    case BoxIcon::kQuestion:
      return {Layer(kMarkBlue, {round}, size),
              Layer(kWhite,
                    {Arc(0.5, 0.36, 0.15, 0.055, -180, 60), Stroke(0.575, 0.49, 0.5, 0.6, 0.055),
                     Disc(0.5, 0.76, 0.065)},
                    size)};
    case BoxIcon::kInformation:
      return {Layer(kMarkBlue, {round}, size),
              Layer(kWhite, {Disc(0.5, 0.27, 0.075), Stroke(0.5, 0.43, 0.5, 0.76, 0.065)}, size)};
    case BoxIcon::kExclamation:
      return {Layer(kWarningYellow, {Triangle(0.5, 0.03, 0.98, 0.95, 0.02, 0.95)}, size),
              Layer(kBlack, {Stroke(0.5, 0.36, 0.5, 0.64, 0.06), Disc(0.5, 0.79, 0.065)}, size)};
  }
  return {};
}

}  // namespace platform::view
