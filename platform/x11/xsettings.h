// The desktop's settings that a settings manager publishes to X clients (the XSETTINGS
// protocol): the owner of the _XSETTINGS_S<screen> selection keeps them in its
// _XSETTINGS_SETTINGS property.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/view/double_clicks.h"

namespace platform::x11 {

// The integer setting `name` in the bytes of a _XSETTINGS_SETTINGS property; nothing when it is
// not there, is not an integer, or the bytes are cut short or malformed.
std::optional<std::int32_t> XSettingsInteger(std::span<const unsigned char> bytes,
                                             std::string_view name);

// The desktop's double-click time and distance (Net/DoubleClickTime, Net/DoubleClickDistance);
// where no settings manager runs or a value is missing or absurd, the usual 500 ms and 4 pixels.
view::DoubleClickRule ReadDoubleClickRule(Display* display, int screen);

}  // namespace platform::x11
