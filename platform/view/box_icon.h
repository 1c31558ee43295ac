// The message box's icons, drawn the same on every view that draws its own box: each is a few
// layers of one colour, laid one over the other through their coverage (0 to 255 a pixel), with
// smooth edges.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/view/message_box_layout.h"

namespace platform::view {

struct IconLayer {
  std::uint32_t colour = 0;            // 0xRRGGBB
  std::vector<std::uint8_t> coverage;  // size * size, rows from the top
};

// The layers of `kind` at `size` x `size` pixels, bottom first; none for BoxIcon::kNone.
std::vector<IconLayer> BoxIconLayers(BoxIcon kind, int size);

}  // namespace platform::view
