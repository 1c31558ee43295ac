/*
 * Counts matching lines: rfind from position 0 matches only at a line's start, and an empty prefix
 * counts every line.
 */
#include "tests/harness/log_lines.h"

#include <sstream>

namespace harness {

int CountLinesStartingWith(const std::string& text, const std::string& prefix) {
  std::istringstream lines(text);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

}  // namespace harness
