// Runs a KWin script (JavaScript with KWin's scripting API) and returns what it reported: the
// script calls report(text) once, which reaches this process over the session bus.
#pragma once

#include <string>

#include "tests/plasma/probe/session_bus.h"

namespace kwin_probe {

// Throws ProbeError when KWin refuses the script, the script throws, or it reports nothing.
std::string RunKWinScript(const SessionBus& bus, const std::string& body);

}  // namespace kwin_probe
