// Where a layer surface stands on a Wayland desktop, free of any connection. The desktop is
// measured in logical pixels (what xdg-output reports); a layer surface belongs to one output,
// and anchored at that output's top-left corner it stands at the output's place plus its
// margins.
#pragma once

#include <cstddef>
#include <span>

#include "platform/view/pixel_rect.h"

namespace platform::wayland {

// The output that holds the point: the one containing it, or else the nearest one, so that a
// sign partly off the desktop still has an output to stand on. `outputs` must not be empty.
std::size_t OutputHolding(std::span<const view::PixelRect> outputs, int x, int y);

// The margins that put a surface's top-left corner at desktop point (x, y) on `output`.
struct LayerMargins {
  int left = 0;
  int top = 0;
  bool operator==(const LayerMargins&) const = default;
};
LayerMargins MarginsOn(const view::PixelRect& output, int x, int y);

}  // namespace platform::wayland
