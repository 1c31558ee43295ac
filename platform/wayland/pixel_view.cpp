#include "platform/wayland/pixel_view.h"

#include <algorithm>
#include <cstring>

namespace platform::wayland {
namespace {

std::uint32_t Mix(std::uint32_t under, std::uint32_t over, unsigned coverage) {
  std::uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned a = (under >> shift) & 0xFF;
    const unsigned b = (over >> shift) & 0xFF;
    const unsigned mixed = (a * (255 - coverage) + b * coverage + 127) / 255;
    result |= mixed << shift;
  }
  return result;
}

}  // namespace

void PixelView::Fill(const PixelRect& area, std::uint32_t colour) const {
  const PixelRect box = view::Intersection(area, Whole());
  for (int y = box.y; y < box.y + box.h; ++y) std::fill_n(Row(y) + box.x, box.w, colour);
}

void PixelView::DrawImage(const picture::RgbImage& image, double factor,
                          const PixelRect& clip) const {
  if (image.Empty() || factor <= 0) return;
  const PixelRect covered{0, 0, static_cast<int>(image.width * factor),
                          static_cast<int>(image.height * factor)};
  const PixelRect box = view::Intersection(view::Intersection(covered, clip), Whole());
  for (int y = box.y; y < box.y + box.h; ++y) {
    const int source_y = std::min(image.height - 1, static_cast<int>(y / factor));
    const std::uint8_t* source_row =
        image.pixels.data() + static_cast<std::size_t>(source_y) * image.width * 3;
    std::uint32_t* row = Row(y);
    for (int x = box.x; x < box.x + box.w; ++x) {
      const std::uint8_t* rgb =
          source_row +
          static_cast<std::size_t>(std::min(image.width - 1, static_cast<int>(x / factor))) * 3;
      row[x] = (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
    }
  }
}

void PixelView::Blend(std::span<const std::uint8_t> coverage, int width, int height, int pitch,
                      int x, int y, std::uint32_t colour, const PixelRect& clip) const {
  const PixelRect box =
      view::Intersection(view::Intersection(PixelRect{x, y, width, height}, clip), Whole());
  for (int row = box.y; row < box.y + box.h; ++row) {
    const std::uint8_t* source = coverage.data() + static_cast<std::ptrdiff_t>(row - y) * pitch;
    std::uint32_t* target = Row(row);
    for (int column = box.x; column < box.x + box.w; ++column) {
      const unsigned alpha = source[column - x];
      if (alpha == 0) continue;
      target[column] = alpha == 255 ? colour : Mix(target[column], colour, alpha);
    }
  }
}

void PixelView::CopyFrom(const PixelView& source, const PixelRect& area) const {
  const PixelRect box = view::Intersection(area, Whole());
  for (int y = box.y; y < box.y + box.h; ++y) {
    std::memcpy(Row(y) + box.x, source.Row(y) + box.x, static_cast<std::size_t>(box.w) * 4);
  }
}

}  // namespace platform::wayland
