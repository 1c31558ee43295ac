#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/e2e/sign_geometry.h"
#include "tests/harness/desktop_test.h"

namespace e2e {
namespace {

using harness::kPatience;

using PositionMemoryTest = harness::DesktopTest;

// A backslash is an ordinary character in a Linux folder name; the program's own path code must
// not take it for a separator, or the setting file would be looked for in a folder "my".
TEST_F(PositionMemoryTest, AFolderWithABackslashInItsNameKeepsThePosition) {
  program_subfolder_ = "my\\clock";
  harness::WindowId window = Start(ORVANTA_PROGRAM);
  ASSERT_NE(window, 0u);
  desktop_.Drag(kCreatedX + kPictureX, kCreatedY + kPictureY, kCreatedX + kPictureX + 100,
                kCreatedY + kPictureY + 50);
  harness::WindowGeometry g = WaitForPlace(window, 533, 315);
  ASSERT_EQ(g.x, 533);
  desktop_.Click(g.x + kPictureX, g.y + kPictureY, 1, 2);
  ASSERT_EQ(program_->WaitFor(kPatience), std::optional<int>(0)) << Log();
  EXPECT_EQ(FileBytes("my\\clock/setting.dat"), "7995\r\n4725\r\n");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "my"));

  window = Start(ORVANTA_PROGRAM);
  ASSERT_NE(window, 0u);
  g = desktop_.Geometry(window);
  EXPECT_EQ(g.x, 533);
  EXPECT_EQ(g.y, 315);
}

}  // namespace
}  // namespace e2e
