// The colours the labels are drawn in, from the system's settings. A pure rule, so that it is
// checked without Windows.
//
// In high contrast (SPI_GETHIGHCONTRAST reports HCF_HIGHCONTRASTON) Windows asks every program
// to draw text in the system's colours and nothing of its own behind it: text in
// COLOR_WINDOWTEXT on COLOR_WINDOW ("High contrast parameter", "Respond to high contrast" and
// GetSysColor in Microsoft's Win32 documentation). Each label's text then stands on an opaque
// box of the window colour; the picture is the sign's content and stays as it is around them.
//
// Outside high contrast the labels keep the theme's button text on the sign's own ground
// (readable_text.h), pixel for pixel as before.
#pragma once

#include <optional>

#include "platform/win32/readable_text.h"

namespace platform::win32 {

struct SystemColours {
  bool high_contrast = false;
  ColourRef button_text = 0;  // COLOR_BTNTEXT
  ColourRef window_text = 0;  // COLOR_WINDOWTEXT
  ColourRef window = 0;       // COLOR_WINDOW
};

struct LabelColours {
  ColourRef text = 0;
  std::optional<ColourRef> box;  // an opaque box behind the text, or none: the ground shows
  bool operator==(const LabelColours&) const = default;
};

LabelColours ColoursForLabels(const SystemColours& system);

}  // namespace platform::win32
