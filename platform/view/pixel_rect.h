// A rectangle in pixels: a window on the screen, a label's box in its window, a part to repaint.
#pragma once

#include <algorithm>
#include <vector>

namespace platform::view {

struct PixelSize {
  int w = 0;
  int h = 0;
  bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  bool Empty() const { return w <= 0 || h <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// The part that both rectangles cover; empty when they do not meet.
inline PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.w, b.x + b.w);
  const int bottom = std::min(a.y + a.h, b.y + b.h);
  return PixelRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The smallest rectangle that holds both.
inline PixelRect Union(const PixelRect& a, const PixelRect& b) {
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.w, b.x + b.w);
  const int bottom = std::max(a.y + a.h, b.y + b.h);
  return PixelRect{left, top, right - left, bottom - top};
}

// Adds `area` to `areas`, merged with every area it meets, so that the areas never overlap: a
// part painted twice in one paint would show its letters bolder at their edges.
inline void AddWithoutOverlap(std::vector<PixelRect>& areas, PixelRect area) {
  for (auto other = areas.begin(); other != areas.end();) {
    if (Intersection(area, *other).Empty()) {
      ++other;
      continue;
    }
    area = Union(area, *other);
    areas.erase(other);
    other = areas.begin();
  }
  areas.push_back(area);
}

}  // namespace platform::view
