// The sign's picture for a view that draws its own pixels: decoded once from the form's GIF,
// and drawn anew (Resample) at each size the window asks for.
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
  bool Empty() const { return decoded_.Empty(); }
  int Width() const { return decoded_.width; }
  int Height() const { return decoded_.height; }

  // The picture at `width` x `height` pixels, made at the first call for that size.
  const RgbImage& At(int width, int height);

 private:
  const std::uint8_t* source_ = nullptr;
  RgbImage decoded_;
  RgbImage scaled_;
};

}  // namespace platform::picture
