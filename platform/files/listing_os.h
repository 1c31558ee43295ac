// What the shared directory listing needs from the system.
#pragma once

#include <vector>

#include "platform/text/text.h"

namespace platform {

// The names of the files that `pattern` matches, as Dir(pattern) describes them, in the order
// the system gives them. Raises on the errors that Dir raises on.
std::vector<Text> ListMatchingFiles(const Text& pattern);

}  // namespace platform
