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

// What the sign does when the compositor closes its layer surface (the layer shell's `closed`:
// the compositor no longer shows it, and the client should destroy it and may make a new one).
// A clock that vanished for a reason of the compositor's own (its output turned off and back, a
// reload of its configuration) comes back, as the user expects a desktop clock to; the user
// ends it with a double-click. Only a compositor that keeps closing it before it is ever shown
// makes the sign give up, rather than ask forever.
class SurfaceCloses {
 public:
  static constexpr int kMostUnshown = 3;

  // The compositor closed the surface. True when a new one is to be made.
  bool Closed() { return ++unshown_ < kMostUnshown; }
  // A frame was shown on the surface.
  void Shown() { unshown_ = 0; }

 private:
  int unshown_ = 0;  // closes one after the other with no frame shown between them
};

}  // namespace platform::wayland
