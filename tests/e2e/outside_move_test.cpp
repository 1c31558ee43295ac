// Moves that someone else makes: a window manager's, or another program's. The sign must know
// where it really stands, for the pointer's place over it and for the place it saves.
#include <gtest/gtest.h>

#include "tests/e2e/sign_geometry.h"
#include "tests/harness/desktop_test.h"

namespace e2e {
namespace {

using harness::kPatience;

class OutsideMoveTest : public harness::DesktopTest {
 protected:
  // Waits for two clock ticks: by then any click before them has been handled.
  void WaitTwoTicks() {
    const int paints = CountLog("paint ");
    ASSERT_TRUE(WaitForLog("paint ", paints + 2)) << Log();
  }
};

TEST_F(OutsideMoveTest, AfterAMoveFromOutsideTheSignTakesClicksDragsAndSavesAtItsRealPlace) {
  const harness::WindowId window = Start(ORVANTA_PROGRAM);
  ASSERT_NE(window, 0u);
  desktop_.MoveWindow(window, 100, 100);
  ASSERT_EQ(WaitForPlace(window, 100, 100).x, 100);
  WaitTwoTicks();

  // A double-click over a label is lost. (The label first: a move over the picture would send
  // the labels flying.)
  desktop_.Click(100 + kTimeLabel.x + 20, 100 + kTimeLabel.y + 10, 1, 2);
  WaitTwoTicks();
  ASSERT_TRUE(program_->Running()) << "a double-click over the time label ended the program";

  // A drag takes the window from where it stands, not from where it was created.
  desktop_.Drag(100 + kPictureX, 100 + kPictureY, 150 + kPictureX, 130 + kPictureY);
  const harness::WindowGeometry g = WaitForPlace(window, 150, 130);
  ASSERT_EQ(g.x, 150);
  ASSERT_EQ(g.y, 130);

  // Moved again from outside, a double-click over the picture saves the place where the sign
  // stands: 15 twips a pixel.
  desktop_.MoveWindow(window, 200, 300);
  ASSERT_EQ(WaitForPlace(window, 200, 300).y, 300);
  WaitTwoTicks();
  desktop_.Click(200 + kPictureX, 300 + kPictureY, 1, 2);
  ASSERT_EQ(program_->WaitFor(kPatience), std::optional<int>(0)) << Log();
  EXPECT_EQ(FileBytes("setting.dat"), "3000\r\n4500\r\n");
}

}  // namespace
}  // namespace e2e
