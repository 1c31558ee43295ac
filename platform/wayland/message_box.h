// The message box on a Wayland desktop: a small xdg-shell window with the icon of its style, the
// text and an OK button, laid out as on X11 (view::LayOutMessageBox); Enter, Escape and the
// space bar press OK.
#pragma once

#include <functional>

#include "platform/text/text.h"
#include "platform/wayland/text_painter.h"
#include "platform/wayland/wayland_globals.h"

namespace platform::wayland {

// Shows the box and waits until the user closes it; returns kMsgBoxOk. `before_wait` runs each
// time before the box waits for events, so that the sign behind it is shown and painted too.
int RunMessageBox(WaylandGlobals& globals, WaylandText& text, const Text& prompt, int style,
                  const Text& title, const std::function<void()>& before_wait);

}  // namespace platform::wayland
