// Where a layer surface stands on a Wayland desktop, free of any connection. The desktop is
// measured in logical pixels (what xdg-output reports), at 15 twips each; a layer surface
// anchored at its output's top-left corner stands at the output's place plus its margins.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/app/app.h"

namespace platform::wayland {

// An output's place and size on the desktop, in logical pixels.
struct LogicalRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool Contains(int px, int py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  bool operator==(const LogicalRect&) const = default;
};

struct LayerPlace {
  std::size_t output = 0;  // index of the output the surface goes on
  int margin_left = 0;
  int margin_top = 0;
  bool operator==(const LayerPlace&) const = default;
};

// Twips per logical pixel: the desktop's logical pixels are those of 96 DPI.
constexpr double kTwipsPerLogicalPixel = 15;

// The logical pixel of a place in twips, halves to the even neighbour as DisplayScale does.
int LogicalPixels(double twips);

// The output that holds the point (logical pixels): the one containing it, or else the nearest
// one, so that a sign partly off the desktop still has an output to stand on. `outputs` must
// not be empty.
std::size_t OutputHolding(std::span<const LogicalRect> outputs, int x, int y);

// The output and margins that put the surface's top-left corner at the form's place.
LayerPlace PlaceOnOutputs(std::span<const LogicalRect> outputs, float left_twips, float top_twips);

// The margins that put the surface at the form's place on an output it already stands on.
LayerPlace PlaceOnOutput(const LogicalRect& output, std::size_t index, float left_twips,
                         float top_twips);

// The screens as the forms see them: every output's logical area in twips.
std::vector<ScreenArea> ScreensOf(std::span<const LogicalRect> outputs);

// The pointer's place on the desktop, in logical pixels. Over the surface without a button held,
// the compositor says where the pointer is on the surface; while a button is held, compositors
// disagree about what surface-local positions mean once the surface has moved, so the track
// follows the relative-pointer protocol's deltas, which mean the same everywhere.
class PointerTrack {
 public:
  // The pointer is at (x, y) on a surface whose top-left corner stands at (origin_x, origin_y).
  void SeenOnSurface(int origin_x, int origin_y, double x, double y);
  // The pointer moved by (dx, dy) logical pixels.
  void MovedBy(double dx, double dy);

  double X() const { return x_; }
  double Y() const { return y_; }
  // The place in twips relative to the form's top-left corner, as the mouse handlers take it:
  // from the model's exact place, so that the moves of a drag agree with the model at once.
  float FormX(float form_left_twips) const;
  float FormY(float form_top_twips) const;

 private:
  double x_ = 0;
  double y_ = 0;
};

}  // namespace platform::wayland
