#include "platform/wayland/pixel_view.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::wayland {
namespace {

// x / 255 rounded to the nearest, for x up to 255 * 255, without a division.
constexpr unsigned RoundedBy255(unsigned x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

}  // namespace

std::uint32_t PixelView::Mix(std::uint32_t under, std::uint32_t over, unsigned coverage) {
  const unsigned rest = 255 - coverage;
  // Red and blue are mixed side by side in one word, each in 16 bits of its own: 255 * 255 and
  // the rounding still fit there. Green goes alone.
  std::uint32_t red_blue = (under & 0xFF00FF) * rest + (over & 0xFF00FF) * coverage + 0x800080;
  red_blue = ((red_blue + ((red_blue >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
  const unsigned green =
      RoundedBy255(((under >> 8) & 0xFF) * rest + ((over >> 8) & 0xFF) * coverage);
  return red_blue | green << 8;
}

void PixelView::Fill(const PixelRect& area, std::uint32_t colour) const {
  const PixelRect box = view::Intersection(area, Whole());
  for (int y = box.y; y < box.y + box.h; ++y) std::fill_n(Row(y) + box.x, box.w, colour);
}

XrgbImage XrgbImage::From(const picture::RgbImage& image) {
  XrgbImage converted;
  if (image.Empty()) return converted;
  converted.width = image.width;
  converted.height = image.height;
  converted.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  const std::uint8_t* rgb = image.pixels.data();
  for (std::uint32_t& pixel : converted.pixels) {
    pixel = (std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2];
    rgb += 3;
  }
  return converted;
}

namespace {

// The part of the target that an image scaled by `factor` from the top-left corner covers.
PixelRect ImageArea(const XrgbImage& image, double factor) {
  return PixelRect{0, 0, static_cast<int>(image.width * factor),
                   static_cast<int>(image.height * factor)};
}

}  // namespace

bool PixelView::ImageCovers(const XrgbImage& image, double factor, const PixelRect& area) const {
  if (image.Empty() || factor <= 0) return false;
  const PixelRect box = view::Intersection(area, Whole());
  return view::Intersection(box, ImageArea(image, factor)) == box;
}

void PixelView::DrawImage(const XrgbImage& image, double factor, const PixelRect& clip) const {
  if (image.Empty() || factor <= 0) return;
  const PixelRect box =
      view::Intersection(view::Intersection(ImageArea(image, factor), clip), Whole());
  if (box.Empty()) return;
  if (factor == 1.0) {
    for (int y = box.y; y < box.y + box.h; ++y) {
      std::memcpy(Row(y) + box.x,
                  image.pixels.data() + static_cast<std::size_t>(y) * image.width + box.x,
                  static_cast<std::size_t>(box.w) * 4);
    }
    return;
  }
  // Each column of the box takes the same source column on every row: found once, not once a
  // pixel.
  std::vector<int> source_columns(static_cast<std::size_t>(box.w));
  for (int x = box.x; x < box.x + box.w; ++x) {
    source_columns[static_cast<std::size_t>(x - box.x)] =
        std::min(image.width - 1, static_cast<int>(x / factor));
  }
  for (int y = box.y; y < box.y + box.h; ++y) {
    const int source_y = std::min(image.height - 1, static_cast<int>(y / factor));
    const std::uint32_t* source_row =
        image.pixels.data() + static_cast<std::size_t>(source_y) * image.width;
    std::uint32_t* row = Row(y) + box.x;
    for (const int column : source_columns) *row++ = source_row[column];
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

}  // namespace platform::wayland
