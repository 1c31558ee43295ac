// The display drops the sign's connection (as `xkill` does): the sign ends with status 1 and
// says why, without saving its position.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/harness/desktop_test.h"

namespace e2e {
namespace {

using harness::kPatience;

using LostDisplayTest = harness::DesktopTest;

TEST_F(LostDisplayTest, TheSignEndsWithAClearMessageAndStatusOne) {
  const harness::WindowId window = Start(ORVANTA_PROGRAM);
  ASSERT_NE(window, 0u);
  desktop_.Tool({"xdotool", "windowkill", std::to_string(window)});
  EXPECT_EQ(program_->WaitFor(kPatience), std::optional<int>(1)) << Log();
  EXPECT_NE(
      Log().find("orvanta: lost the connection to the X display \"" + server_.Display() + "\""),
      std::string::npos)
      << Log();
  EXPECT_FALSE(std::filesystem::exists(folder_ / "setting.dat"));
}

}  // namespace
}  // namespace e2e
