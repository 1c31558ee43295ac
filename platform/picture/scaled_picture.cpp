#include "platform/picture/scaled_picture.h"

#include "platform/picture/gif_decoder.h"
#include "platform/picture/resample.h"

namespace platform::picture {

void ScaledPicture::Take(std::span<const std::uint8_t> gif) {
  if (gif.data() == source_ && !gif.empty()) return;
  source_ = gif.data();
  decoded_ = gif.empty() ? RgbImage{} : DecodeGif(gif);
  scaled_ = RgbImage{};
}

const RgbImage& ScaledPicture::At(int width, int height) {
  if (decoded_.Empty()) return decoded_;
  if (width == decoded_.width && height == decoded_.height) return decoded_;
  if (scaled_.width != width || scaled_.height != height)
    scaled_ = Resample(decoded_, width, height);
  return scaled_;
}

}  // namespace platform::picture
