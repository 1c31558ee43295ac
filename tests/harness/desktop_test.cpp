/*
 * Turns a failed start into a test failure that carries the program's stderr, and keeps a failed
 * test's folder.
 */
#include "tests/harness/desktop_test.h"

#include <iostream>

namespace harness {

void DesktopTest::TearDown() {
  if (HasFailure()) {
    folder_.Keep();
    std::cerr << "test files kept in " << folder_.Path() << "\n";
  }
}

WindowId DesktopTest::Start(const std::string& program, int dpi,
                            const std::vector<std::string>& launcher) {
  const WindowId window = XSession::Start(program, dpi, launcher);
  // A zero window id means the start failed.
  if (window == 0) ADD_FAILURE() << Failure() << "; stderr:\n" << Log();
  return window;
}

}  // namespace harness
