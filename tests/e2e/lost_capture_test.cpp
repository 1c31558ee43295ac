// A drag whose button release goes to another client (a screen lock, a window manager that hid
// the sign mid-drag) must end all the same: otherwise every later move over the sign drags it.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/sign_geometry.h"
#include "tests/harness/desktop_test.h"
#include "tests/harness/pointer_taker.h"

namespace e2e {
namespace {

using harness::kPatience;

using LostCaptureTest = harness::DesktopTest;

TEST_F(LostCaptureTest, ADragEndsWhenAnotherClientTakesThePointer) {
  const harness::WindowId window = Start(ORVANTA_PROGRAM);
  ASSERT_NE(window, 0u);
  const int x = kCreatedX + kPictureX;
  const int y = kCreatedY + kPictureY;
  desktop_.Tool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "mousedown", "1",
                 "mousemove", std::to_string(x + 30), std::to_string(y + 30)});
  ASSERT_EQ(WaitForPlace(window, kCreatedX + 30, kCreatedY + 30).x, kCreatedX + 30);

  harness::PointerTaker taker(desktop_.Display());
  ASSERT_TRUE(taker.TakeFrom(window));
  desktop_.Tool({"xdotool", "mouseup", "1"});  // goes to the taker
  taker.GiveBack();

  // Moves with no button held, over the sign, leave it where it is.
  const harness::WindowGeometry before = WaitForPlace(window, kCreatedX + 30, kCreatedY + 30);
  desktop_.MovePointer(x + 60, y + 50);
  desktop_.MovePointer(x + 90, y + 70);
  const int paints = CountLog("paint ");
  ASSERT_TRUE(WaitForLog("paint ", paints + 2)) << Log();
  const harness::WindowGeometry after = desktop_.Geometry(window);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);

  // And the sign still answers: a double-click saves where it stands.
  desktop_.Click(after.x + kPictureX, after.y + kPictureY, 1, 2);
  ASSERT_EQ(program_->WaitFor(kPatience), std::optional<int>(0)) << Log();
  EXPECT_EQ(FileBytes("setting.dat"),
            std::to_string(after.x * 15) + "\r\n" + std::to_string(after.y * 15) + "\r\n");
}

}  // namespace
}  // namespace e2e
