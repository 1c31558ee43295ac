// A picture of an area of the screen from KWin (org.kde.KWin.ScreenShot2), as a binary PPM.
// KWin grants it only to a program whose desktop entry names the interface in
// X-KDE-DBUS-Restricted-Interfaces and whose Exec is that very file.
#pragma once

#include <string>

#include "tests/plasma/probe/session_bus.h"

namespace kwin_probe {

std::string ScreenArea(const SessionBus& bus, int x, int y, int width, int height);

}  // namespace kwin_probe
