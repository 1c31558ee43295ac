#include "platform/view/double_clicks.h"

#include <cstdlib>

namespace platform::view {

bool DoubleClicks::Press(int button, std::uint32_t time, int x, int y,
                         const DoubleClickRule& rule) {
  // The unsigned difference stays right when the display's clock wraps between the presses.
  const bool pair =
      first_ && first_->button == button &&
      static_cast<std::uint32_t>(time - first_->time) <= static_cast<std::uint32_t>(rule.time_ms) &&
      std::abs(x - first_->x) <= rule.distance_px && std::abs(y - first_->y) <= rule.distance_px;
  if (pair) {
    first_.reset();
  } else {
    first_ = First{button, time, x, y};
  }
  return pair;
}

}  // namespace platform::view
