// The screens' usable areas as the X display tells them: each monitor (the primary first, as the
// reachable-place rule expects) less what the window manager keeps for its panels.
#pragma once

#include <vector>

// Xlib's own declaration of its display, so that this header brings in none of Xlib's macros.
typedef struct _XDisplay Display;

namespace platform::desktop {

struct PixelArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelArea&, const PixelArea&) = default;
};

// The monitors, primary first, each cut to the work area (`work_area`); a monitor the work
// area misses altogether keeps its whole area.
std::vector<PixelArea> UsableAreas(const std::vector<PixelArea>& monitors,
                                   const PixelArea* work_area);

// Asks the display: its monitors, and the window manager's _NET_WORKAREA for the current
// desktop where it sets one.
std::vector<PixelArea> ReadUsableAreas(Display* display, int screen);

}  // namespace platform::desktop
