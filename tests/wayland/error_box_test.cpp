// The runtime-error box on Wayland: a save that cannot write shows a box titled "Orvanta" with
// an OK button; the program waits for it, and once it is pressed ends with status 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/wayland/wayland_sign_test.h"

namespace wayland_tests {
namespace {

// The box's OK button: its middle lies this far above the box's bottom edge.
constexpr int kOkAboveBottom = 14 + 13;

using ErrorBoxTest = WaylandSignTest;

TEST_F(ErrorBoxTest, ASaveThatCannotWriteShowsTheBoxAndOkEndsWithStatusOne) {
  std::filesystem::create_directory(folder_ / "setting.dat");
  ASSERT_TRUE(Start());
  // The sign goes to the top-left corner, out of the way of the box in the middle.
  seat_.MoveTo(kCreatedX + 20, kCreatedY + 20);
  seat_.Press(kLeft);
  seat_.MoveBy(10 - kCreatedX, 10 - kCreatedY, 5);
  seat_.Release(kLeft);
  ASSERT_EQ(WaitForCorner(10, 10), std::make_pair(10, 10));
  seat_.MoveTo(30, 30);
  seat_.DoubleClick(kLeft, std::chrono::milliseconds(100));

  // The box is a window of its own, which a task bar lists by its title.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  std::vector<std::string> windows;
  while ((windows = seat_.Toplevels()).empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_NE(std::find(windows.begin(), windows.end(), "title:Orvanta"), windows.end());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(program_->Running()) << "the box is modal: the program waits for it";

  // The box is what stands on the desktop's ground right of the sign.
  const harness::Screenshot shot = Shot();
  const harness::Rgb ground = shot.At(0, shot.Height() - 1);
  int left = shot.Width(), top = shot.Height(), right = -1, bottom = -1;
  for (int y = 0; y < shot.Height() - kParkingSize; ++y) {
    for (int x = 10 + kSignSize + 10; x < shot.Width() - kParkingSize; ++x) {
      if (shot.At(x, y) == ground) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, left) << "no box on the screen";
  EXPECT_GT(shot.CountDark(left, top, right - left, bottom - top), 50) << "the box shows text";
  seat_.MoveTo((left + right) / 2, bottom - kOkAboveBottom);
  seat_.Click(kLeft);
  EXPECT_EQ(program_->WaitFor(kPatience), std::optional<int>(1)) << Log();
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "setting.dat"));
}

}  // namespace
}  // namespace wayland_tests
