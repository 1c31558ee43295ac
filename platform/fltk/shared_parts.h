// The display-independent parts this view builds on (the picture decoders, the font faces, the
// double-click rule), under the short names the view's code uses for them.
#pragma once

#include "platform/fonts/font_faces.h"
#include "platform/picture/gif_decoder.h"
#include "platform/picture/ico_decoder.h"
#include "platform/picture/rgb_image.h"
#include "platform/view/double_clicks.h"

namespace platform::x11 {

using fonts::FaceId;
using fonts::FontFace;
using fonts::FontFaces;
using picture::DecodeGif;
using picture::DecodeIco;
using picture::RgbImage;
using view::DoubleClickRule;
using view::DoubleClicks;

}  // namespace platform::x11
