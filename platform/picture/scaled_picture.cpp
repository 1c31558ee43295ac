/*
 * Keeps a GIF's bytes and only the pixels of the size last asked for: Take decodes once to check
 * the bytes, and At decodes again and resamples whenever another size is wanted.
 */
#include "platform/picture/scaled_picture.h"

#include <utility>

#include "platform/picture/gif_decoder.h"
#include "platform/picture/resample.h"

namespace platform::picture {

void ScaledPicture::Take(std::span<const std::uint8_t> gif) {
  if (gif.data() == source_.data() && gif.size() == source_.size() && !gif.empty()) return;
  pixels_ = gif.empty() ? RgbImage{} : DecodeGif(gif);
  source_ = gif;
  // These stay the GIF's own size even after At has resized the pixels.
  width_ = pixels_.width;
  height_ = pixels_.height;
}

const RgbImage& ScaledPicture::At(int width, int height) {
  if (source_.empty()) return pixels_;
  if (pixels_.width == width && pixels_.height == height) return pixels_;
  RgbImage decoded = DecodeGif(source_);
  pixels_ = (width == decoded.width && height == decoded.height) ? std::move(decoded)
                                                                 : Resample(decoded, width, height);
  return pixels_;
}

}  // namespace platform::picture
