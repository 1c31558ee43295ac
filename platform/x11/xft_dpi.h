// The desktop's DPI setting as X clients see it: the Xft.dpi resource.
#pragma once

#include <optional>
#include <string_view>

// Xlib's own declaration of its display, so that this header brings in none of Xlib's macros.
typedef struct _XDisplay Display;

namespace platform::x11 {

// The value of Xft.dpi in the display's resource database; nothing when it is not set or is
// not a positive number.
std::optional<double> ReadXftDpi(Display* display);

// Reads a DPI resource value such as "96" or "144.5"; nothing for text that is not a positive
// number.
std::optional<double> ParseDpi(std::string_view text);

}  // namespace platform::x11
