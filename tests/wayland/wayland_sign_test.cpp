/*
 * Adds failure reporting to the sway fixture: a failed test keeps its files and prints sway's log,
 * and a start that never paints becomes a test failure.
 */
#include "tests/wayland/wayland_sign_test.h"

#include <iostream>

namespace wayland_tests {

void WaylandSignTest::TearDown() {
  if (HasFailure()) {
    folder_.Keep();
    std::cerr << "test files kept in " << folder_.Path() << "\nsway's log:\n"
              << sway_.Log() << "\n";
  }
}

bool WaylandSignTest::Start() {
  if (SwaySign::Start()) return true;
  ADD_FAILURE() << Failure() << "; stderr:\n" << Log();
  return false;
}

}  // namespace wayland_tests
