// A private headless sway with the sign on it and a seat to drive it, as a GoogleTest fixture.
#pragma once

#include <gtest/gtest.h>

#include "tests/wayland/sway_sign.h"

namespace wayland_tests {

class WaylandSignTest : public ::testing::Test, public SwaySign {
 protected:
  // The output is kScreenWidth x kScreenHeight logical pixels at `scale` buffer pixels each.
  explicit WaylandSignTest(int scale = 1) : SwaySign(scale) {}
  void TearDown() override;

  // SwaySign::Start, with a test failure when the sign is not painted.
  bool Start();
};

}  // namespace wayland_tests
