// Where each glyph of a label's text lands, and which parts of the sign a change of the text
// touches: from one second to the next most of a time stays as it was, so only the glyphs that
// differ are painted again, not the whole label.
#pragma once

#include <vector>

#include "platform/view/pixel_rect.h"
#include "platform/view/text_layout.h"

namespace platform::wayland {

using view::PixelRect;

struct PlacedGlyph {
  view::FaceId face = 0;
  int pixels = 0;
  char32_t c = 0;
  PixelRect ink;  // where its bitmap lands, in buffer pixels; empty for a blank
  int pen = 0;    // where it stands on its line, so that a blank that moves counts as a change
  int baseline = 0;
  bool operator==(const PlacedGlyph&) const = default;
};

// The areas where `before` and `after` differ: the ink of every glyph that is not the same, at the
// same place, in both.
std::vector<PixelRect> ChangedInk(const std::vector<PlacedGlyph>& before,
                                  const std::vector<PlacedGlyph>& after);

}  // namespace platform::wayland
