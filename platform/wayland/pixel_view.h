// A picture in memory in the layout of wl_shm's XRGB8888 format: rows from the top, one 32-bit
// word per pixel, 0x00RRGGBB. The view composes into it, then shares its pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/picture/rgb_image.h"
#include "platform/view/pixel_rect.h"

namespace platform::wayland {

using view::PixelRect;

// A picture in the same layout, made once from a decoded one, so that drawing it again where a
// label changed is a copy of rows.
struct XrgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // width * height words

  static XrgbImage From(const picture::RgbImage& image);
  bool Empty() const { return width <= 0 || height <= 0; }
};

class PixelView {
 public:
  PixelView() = default;
  PixelView(std::uint32_t* pixels, int width, int height)
      : pixels_(pixels), width_(width), height_(height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  PixelRect Whole() const { return PixelRect{0, 0, width_, height_}; }
  std::uint32_t* Row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * width_; }

  void Fill(const PixelRect& area, std::uint32_t colour) const;
  // Whether `image`, drawn as DrawImage draws it, covers all of `area` that lies in the view.
  bool ImageCovers(const XrgbImage& image, double factor, const PixelRect& area) const;
  // Draws `image` scaled by `factor` (nearest pixel) from the top-left corner, inside `clip`.
  void DrawImage(const XrgbImage& image, double factor, const PixelRect& clip) const;
  // Blends `colour` through an 8-bit coverage bitmap placed at (x, y), inside `clip`.
  void Blend(std::span<const std::uint8_t> coverage, int width, int height, int pitch, int x, int y,
             std::uint32_t colour, const PixelRect& clip) const;
  // `over` laid on `under` with `coverage` (0 to 255), each channel rounded to the nearest.
  static std::uint32_t Mix(std::uint32_t under, std::uint32_t over, unsigned coverage);

 private:
  std::uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform::wayland
