// A private Xvfb with one program on it, run from a copy in a fresh folder (the program keeps
// its setting file beside itself), as a GoogleTest fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/x_session.h"

namespace harness {

class DesktopTest : public ::testing::Test, public XSession {
 protected:
  // The screen's size in pixels.
  explicit DesktopTest(int width = 1280, int height = 1024) : XSession(width, height) {}
  // Keeps the test's folder (program copy, stderr log, last screenshot) when the test failed.
  void TearDown() override;

  // XSession::Start, with a test failure when the window does not come up painted.
  WindowId Start(const std::string& program, int dpi = 0,
                 const std::vector<std::string>& launcher = {});
};

}  // namespace harness
