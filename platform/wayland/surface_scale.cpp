#include "platform/wayland/surface_scale.h"

#include <algorithm>
#include <cmath>

namespace platform::wayland {
namespace {

// The fractional-scale protocol's unit.
constexpr int kScaleDenominator = 120;
// Beyond eight times a sign of 330 logical pixels takes a buffer of 35 MB; a scale above it is
// a mistake, not a screen.
constexpr int kMaxScale = 8;

}  // namespace

SurfaceScale::SurfaceScale(int integer_scale, std::optional<int> fractional_120ths) {
  if (fractional_120ths && *fractional_120ths > 0) {
    factor_ = std::min(*fractional_120ths, kMaxScale * kScaleDenominator) /
              static_cast<double>(kScaleDenominator);
    uses_viewport_ = true;
    buffer_scale_ = 1;
  } else {
    buffer_scale_ = std::clamp(integer_scale, 1, kMaxScale);
    factor_ = buffer_scale_;
  }
}

int SurfaceScale::BufferPixels(int logical) const {
  if (uses_viewport_) return std::max(1, static_cast<int>(std::lround(logical * factor_)));
  return std::max(1, logical) * buffer_scale_;
}

}  // namespace platform::wayland
