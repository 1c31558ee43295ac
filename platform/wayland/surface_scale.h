// The scale a surface is drawn at. A compositor that offers fractional scaling and viewports
// tells the surface its exact scale (in 120ths); the buffer is then drawn at that many pixels
// and the viewport shows it at the logical size. Otherwise the buffer is drawn at the integer
// scale of the output the surface is on.
#pragma once

#include <optional>

namespace platform::wayland {

class SurfaceScale {
 public:
  // integer_scale: the output's wl_output scale (below 1 counts as 1); fractional_120ths: the
  // preferred scale that the fractional-scale protocol sent, when it is used.
  SurfaceScale(int integer_scale, std::optional<int> fractional_120ths);

  // How many buffer pixels a logical pixel takes.
  double Factor() const { return factor_; }
  // For wl_surface.set_buffer_scale: 1 when a viewport gives the size.
  int BufferScale() const { return buffer_scale_; }
  bool UsesViewport() const { return uses_viewport_; }
  // The buffer size for a surface `logical` pixels long: a whole multiple of the buffer scale,
  // as the protocol requires.
  int BufferPixels(int logical) const;
  // The DPI to draw at, so that twips turn into buffer pixels.
  double DrawingDpi() const { return 96 * factor_; }

  bool operator==(const SurfaceScale&) const = default;

 private:
  double factor_ = 1;
  int buffer_scale_ = 1;
  bool uses_viewport_ = false;
};

}  // namespace platform::wayland
