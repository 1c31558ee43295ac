// The message box that the views which draw their own windows show (X11, Wayland): an icon by
// the box's style, the text, and one OK button, laid out at the desktop's scale. Windows shows
// its own box.
#pragma once

#include "platform/forms/display_scale.h"
#include "platform/view/pixel_rect.h"

namespace platform::view {

enum class BoxIcon { kNone, kStop, kQuestion, kExclamation, kInformation };

// The icon that a style asks for: 16 the stop sign, 32 a question mark, 48 an exclamation
// mark, 64 an information mark; other styles none.
BoxIcon IconOfStyle(int style);

// How the box's text is set: its font size, and the widest a line of it may be.
struct MessageText {
  int pixels = 0;
  int most_width = 0;
};
MessageText MessageTextAt(const DisplayScale& scale);

struct MessageBoxLayout {
  PixelSize size;
  BoxIcon icon_kind = BoxIcon::kNone;
  PixelRect icon;  // empty without an icon
  PixelRect text;
  PixelRect button;
};

// The box for a text that takes `text` pixels (measured at MessageTextAt's size, broken into
// lines no wider than its most_width), with the icon of `style`.
MessageBoxLayout LayOutMessageBox(int style, PixelSize text, const DisplayScale& scale);

}  // namespace platform::view
