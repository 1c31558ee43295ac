// The message box on a Wayland desktop: a small xdg-shell window with the text and an OK
// button, which Enter and Escape press too.
#pragma once

#include "platform/fonts/font_faces.h"
#include "platform/text/text.h"
#include "platform/wayland/glyph_painter.h"
#include "platform/wayland/wayland_globals.h"

namespace platform::wayland {

// Shows the box and waits until the user closes it; returns kMsgBoxOk.
int RunMessageDialog(WaylandGlobals& globals, fonts::FontFaces& faces, GlyphPainter& painter,
                     const Text& prompt, int style, const Text& title);

}  // namespace platform::wayland
