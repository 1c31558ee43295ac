// The desktop's double-click time on Wayland, where no protocol tells it: KDE keeps it in
// kdeglobals, and where that has none KDE's programs take 400 ms; other desktops leave the usual
// 500 ms.
#pragma once

#include <optional>
#include <string_view>

#include "platform/view/double_clicks.h"

namespace platform::wayland {

// DoubleClickInterval of the [KDE] group in the text of a kdeglobals file, where it is a
// positive number of milliseconds.
std::optional<int> KdeDoubleClickInterval(std::string_view kdeglobals);

// The double-click time on the desktop named by XDG_CURRENT_DESKTOP (a list separated by
// colons), given the interval of the user's kdeglobals, if any.
int DoubleClickTimeOn(std::string_view current_desktop, std::optional<int> kde_interval);

// The rule in force: the usual one, with the time from the user's kdeglobals where it has one
// ($XDG_CONFIG_HOME, else ~/.config), or KDE's own default on KDE.
view::DoubleClickRule ReadDesktopDoubleClickRule();

}  // namespace platform::wayland
