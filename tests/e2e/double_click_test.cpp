// The double-click that closes the sign follows the desktop's double-click time: a desktop set
// to slower clicks gets its way. (Two clicks farther apart than the usual time are two clicks on
// every desktop: tests/scenarios.)
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "tests/e2e/sign_geometry.h"
#include "tests/harness/desktop_test.h"
#include "tests/harness/fake_settings_manager.h"

namespace e2e {
namespace {

using harness::kPatience;
using std::chrono::milliseconds;

using DoubleClickTest = harness::DesktopTest;

TEST_F(DoubleClickTest, TheDesktopsDoubleClickTimeCounts) {
  const harness::FakeSettingsManager settings(server_.Display(), {{"Net/DoubleClickTime", 1500}});
  ASSERT_NE(Start(ORVANTA_PROGRAM), 0u);
  desktop_.Click(kCreatedX + kPictureX, kCreatedY + kPictureY, 1, 2, milliseconds(1200));
  EXPECT_EQ(program_->WaitFor(kPatience), std::optional<int>(0)) << Log();
  EXPECT_TRUE(std::filesystem::exists(folder_ / "setting.dat"));
}

}  // namespace
}  // namespace e2e
