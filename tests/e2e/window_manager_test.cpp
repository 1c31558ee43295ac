// The window manager has the last word on where the sign stands: the sign maps at its
// remembered place, and after a move that the window manager refused or changed, the place the
// sign saves is where its window really is.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "tests/e2e/sign_geometry.h"
#include "tests/harness/desktop_test.h"
#include "tests/harness/window_manager_double.h"

namespace e2e {
namespace {

using harness::kPatience;
using harness::Point;
using harness::WindowManagerDouble;

class WindowManagerTest : public harness::DesktopTest {
 protected:
  // Waits for two paints: by then any click or drag before them has been handled.
  void WaitTwoPaints() {
    const int paints = CountLog("paint ");
    ASSERT_TRUE(WaitForLog("paint ", paints + 2)) << Log();
  }

  void WriteSettingFile(const std::string& bytes) {
    std::ofstream(folder_ / "setting.dat", std::ios::binary) << bytes;
  }
};

TEST_F(WindowManagerTest, TheSignMapsAtItsPlaceAndSavesWhereTheWindowManagerPutIt) {
  using enum WindowManagerDouble::Moves;
  struct Case {
    const char* name;
    WindowManagerDouble::Moves moves;
    int shift;
  };
  const Case cases[] = {
      {"refused, with the window manager's report", kRefuse, 0},
      {"put 100 px right of and below the place asked for", kShift, 100},
      {"refused without a word", kRefuseSilently, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettingFile("3000\r\n4500\r\n");  // 200, 300 px
    const WindowManagerDouble window_manager(server_.Display(), c.moves, c.shift);
    const harness::WindowId window = Start(ORVANTA_PROGRAM);
    ASSERT_NE(window, 0u);
    const std::vector<Point> restored = {{200, 300}};
    EXPECT_EQ(window_manager.MapPlaces(), restored)
        << "the window must map at the remembered place, not move there after";
    WaitTwoPaints();

    // Where the window manager let the sign stand, and where it puts it after a drag.
    const harness::WindowGeometry start = desktop_.Geometry(window);
    const int x = c.moves == kShift ? start.x + 50 + c.shift : start.x;
    const int y = c.moves == kShift ? start.y + 30 + c.shift : start.y;
    desktop_.Drag(start.x + kPictureX, start.y + kPictureY, start.x + kPictureX + 50,
                  start.y + kPictureY + 30);
    const harness::WindowGeometry moved = WaitForPlace(window, x, y);
    ASSERT_EQ(moved.x, x);
    ASSERT_EQ(moved.y, y);
    EXPECT_GT(window_manager.MoveRequests(), 0);
    WaitTwoPaints();

    desktop_.Click(x + kPictureX, y + kPictureY, 1, 2);
    ASSERT_EQ(program_->WaitFor(kPatience), std::optional<int>(0)) << Log();
    EXPECT_EQ(FileBytes("setting.dat"),
              std::to_string(x * 15) + "\r\n" + std::to_string(y * 15) + "\r\n");
  }
}

}  // namespace
}  // namespace e2e
