// Telling a double-click from two clicks by the desktop's rule: the same button pressed again
// within the double-click time and distance. A toolkit's own count may allow a fixed second, far
// longer than desktops do, so two separate clicks would close the sign.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::view {

struct DoubleClickRule {
  int time_ms = 500;    // the longest time between the two presses
  int distance_px = 4;  // the farthest the second press may be from the first, on each axis
};

class DoubleClicks {
 public:
  // A press of `button` at `time` (the display's milliseconds, which wrap around) and at x, y
  // on the screen. True when it makes a double-click with the press before it; the press after
  // a double-click starts a new count.
  bool Press(int button, std::uint32_t time, int x, int y, const DoubleClickRule& rule);

 private:
  struct First {
    int button;
    std::uint32_t time;
    int x;
    int y;
  };
  std::optional<First> first_;
};

}  // namespace platform::view
