/*
 * High contrast gives system text on a window-coloured box; otherwise ReadableOnWhite button text,
 * no box.
 */
#include "platform/win32/label_colours.h"

namespace platform::win32 {

LabelColours ColoursForLabels(const SystemColours& system) {
  if (system.high_contrast) return LabelColours{system.window_text, system.window};
  return LabelColours{ReadableOnWhite(system.button_text), std::nullopt};
}

}  // namespace platform::win32
