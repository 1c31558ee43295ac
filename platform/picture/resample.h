// A picture drawn anew at another size with a smooth filter, once, so that painting only copies
// it: a sign shown at 150 % has its picture at 150 %, not a corner of it, nor blocky pixels.
#pragma once

#include "platform/picture/rgb_image.h"

namespace platform::picture {

// `image` at `width` x `height` pixels (at least one each). Each output pixel is weighed from
// the pixels around its centre with a cubic filter (Catmull-Rom), widened when the picture
// shrinks so that every source pixel counts; beyond the edges the picture is mirrored, so that
// the edges are not blended with black. The same size gives the picture unchanged.
RgbImage Resample(const RgbImage& image, int width, int height);

}  // namespace platform::picture
