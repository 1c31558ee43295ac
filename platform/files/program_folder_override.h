// The folder that tests put in place of the program's (see SetProgramFolderForTesting).
#pragma once

#include "platform/text/text.h"

namespace platform {

// Empty while the real folder serves.
Text& ProgramFolderOverride();

}  // namespace platform
