// The Windows program's window under wine where Windows differs from the other desktops: what
// the window tells the desktop, what its idle ticks paint, and the timer resolution that the
// bounce asks for. (Where it comes up and what it shows, dragging, the labels and the bounce are
// in the scenarios, tests/scenarios, on every desktop.)
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/sign_geometry.h"
#include "tests/wine/wine_test.h"

namespace wine_test {
namespace {

using e2e::kCreatedX;
using e2e::kCreatedY;
using e2e::kPictureX;
using e2e::kPictureY;

using SignWindowTest = WineTest;

// Its title, no task-bar entry, its icon; idle ticks paint only the box of the label whose text
// changed, the time's, and nothing paints the whole window again.
TEST_F(SignWindowTest, ComesUpWithoutTaskBarEntryAndItsTicksPaintOnlyTheTime) {
  const harness::WindowId window = StartUnderWine(Program());
  ASSERT_NE(window, 0u);
  EXPECT_EQ(desktop_.Name(window), "Orvanta");
  const std::vector<std::string> state = desktop_.NetWmState(window);
  EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_SKIP_TASKBAR"), state.end())
      << desktop_.Property(window, "_NET_WM_STATE");
  EXPECT_NE(desktop_.Property(window, "_NET_WM_ICON").find("Icon ("), std::string::npos)
      << "the window carries no icon";

  const int time_paints = CountLog("paint part label-boxes=1");
  EXPECT_TRUE(WaitForLog("paint part label-boxes=1", time_paints + 2)) << Log();
  EXPECT_EQ(CountLog("paint full"), 1) << Log();
}

// The fine timer resolution is asked for while the bounce runs, and given back after it.
TEST_F(SignWindowTest, TheBounceHoldsTheFineTimerResolutionWhileItRuns) {
  const harness::WindowId window = StartUnderWine(Program());
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(WaitForLog("paint ", 2)) << Log();
  desktop_.MovePointer(kCreatedX + kPictureX, kCreatedY + kPictureY);
  ASSERT_TRUE(WaitForLog("timer-start 20")) << Log();
  EXPECT_TRUE(WaitForLog("timer-resolution 1")) << Log();
  desktop_.MovePointer(0, 0);
  const int ends = CountLog("timer-stop 20");
  ASSERT_TRUE(WaitForLog("timer-stop 20", ends + 1)) << "the bounce never ended:\n" << Log();
  EXPECT_TRUE(WaitForLog("timer-resolution default")) << Log();
  EXPECT_EQ(CountLog("timer-resolution 1"), 1) << Log();
  EXPECT_EQ(CountLog("timer-resolution default"), 1) << Log();
}

}  // namespace
}  // namespace wine_test
