// The sign's picture for a view that draws its own pixels: decoded from the form's GIF, and
// drawn anew (Resample) at each size the window asks for. Only the pixels of the size last asked
// for are kept, and a view that has handed them to its display server lets even those go: the
// GIF itself stays in the program's data, and a later size decodes it again.
#pragma once

#include <cstdint>
#include <span>

#include "platform/picture/rgb_image.h"

namespace platform::picture {

class ScaledPicture {
 public:
  // Takes the form's picture. Decoded at once, so that a damaged picture is reported by the
  // handler that showed the form (platform::RuntimeError); the same bytes again change nothing.
  // No bytes: no picture.
  void Take(std::span<const std::uint8_t> gif);
  bool Empty() const { return width_ == 0; }
  // The picture's own size, the size it was made for at 96 DPI.
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The picture at `width` x `height` pixels, made at the first call for that size.
  const RgbImage& At(int width, int height);
  // Lets the pixels go; the next At makes them again.
  void Release() { pixels_ = RgbImage{}; }

 private:
  std::span<const std::uint8_t> source_;
  int width_ = 0;
  int height_ = 0;
  RgbImage pixels_;
};

}  // namespace platform::picture
