// The screens' usable areas as the X display tells them: RandR's monitors (the primary first)
// less what the window manager keeps for its panels.
#pragma once

#include <vector>

#include "platform/view/pixel_rect.h"

// Xlib's own declaration of its display, so that this header brings in none of Xlib's macros.
typedef struct _XDisplay Display;

namespace platform::x11 {

// Asks the display: its monitors, and the window manager's _NET_WORKAREA for the current
// desktop where it sets one.
std::vector<view::PixelRect> ReadUsableAreas(Display* display, int screen);

}  // namespace platform::x11
