// Reading a program's line log, such as the paint log on its stderr.
#pragma once

#include <string>

namespace harness {

// How many lines of `text` start with `prefix`.
int CountLinesStartingWith(const std::string& text, const std::string& prefix);

}  // namespace harness
