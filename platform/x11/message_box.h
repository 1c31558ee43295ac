// The modal message box on X11: the shared layout (view::LayOutMessageBox) and icons, the text
// drawn through the shared front-end with per-character fallback faces, so that Japanese
// messages show in a face that has their characters, and one OK button.
#pragma once

#include "platform/forms/display_scale.h"
#include "platform/text/text.h"
#include "platform/x11/text_painter.h"

namespace platform::x11 {

// Shows the box and returns when the user closes it, with the answer kMsgBoxOk. Other events
// (timer ticks, repaints) keep being dispatched while it is open; input to other windows is
// held back.
int RunMessageBox(const Text& prompt, int style, const Text& title, const DisplayScale& scale,
                  X11Text& text);

}  // namespace platform::x11
