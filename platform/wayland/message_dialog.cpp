#include "platform/wayland/message_dialog.h"

#include <cstdio>

#include "platform/app/app.h"

namespace platform::wayland {

int RunMessageDialog(WaylandGlobals&, desktop::FontFaces&, GlyphPainter&, const Text& prompt, int,
                     const Text& title) {
  std::fprintf(stderr, "%s: %s\n", ToUtf8(title).c_str(), ToUtf8(prompt).c_str());
  return kMsgBoxOk;
}

}  // namespace platform::wayland
