// Where the Windows program under wine takes its place from: a stored place on the system's
// screens, in twips, and a move that the desktop made. (Saving and restoring the place, and the
// error box of a save that cannot be written, are in the scenarios, tests/scenarios.)
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/sign_geometry.h"
#include "tests/wine/wine_test.h"

namespace wine_test {
namespace {

using e2e::kCreatedX;
using e2e::kCreatedY;
using e2e::kPictureX;
using e2e::kPictureY;

using PositionMemoryTest = WineTest;

// A stored place partly off the screen is taken exactly; one on no screen at all (the sign could
// be neither seen nor closed) leaves the sign where it is created. The screens come from the
// system, in twips.
TEST_F(PositionMemoryTest, AStoredPlaceIsTakenExactlyUnlessItIsOnNoScreen) {
  struct Case {
    const char* setting;
    int x;
    int y;
  };
  const Case cases[] = {
      {"-1500\r\n-750\r\n", -100, -50},
      // On the 1280 x 1024 screen only when the screen is measured in twips, not pixels.
      {"15000\r\n9000\r\n", 1000, 600},
      {"40000\r\n40000\r\n", kCreatedX, kCreatedY},
  };
  for (const Case& c : cases) {
    std::ofstream(folder_ / "setting.dat", std::ios::binary) << c.setting;
    const harness::WindowId window = StartUnderWine(Program());
    ASSERT_NE(window, 0u) << c.setting;
    const harness::WindowGeometry g = PlaceAfterLoad(window, c.x, c.y);
    EXPECT_EQ(g.x, c.x) << c.setting;
    EXPECT_EQ(g.y, c.y) << c.setting;
    program_->Kill();
  }
}

// Where the window really is counts: a move made from outside the program (here by xdotool, as a
// window manager would) is the place that a double-click saves.
TEST_F(PositionMemoryTest, AMoveMadeByTheDesktopIsThePlaceThatIsSaved) {
  const harness::WindowId window = StartUnderWine(Program());
  ASSERT_NE(window, 0u);
  desktop_.Tool({"xdotool", "windowmove", std::to_string(window), "600", "400"});
  const harness::WindowGeometry g = WaitForPlace(window, 600, 400);
  ASSERT_EQ(g.x, 600);
  ASSERT_EQ(g.y, 400);
  desktop_.Click(g.x + kPictureX, g.y + kPictureY, 1, 2);
  ASSERT_EQ(program_->WaitFor(harness::kPatience), std::optional<int>(0)) << Log();
  EXPECT_EQ(SettingFileBytes(), "9000\r\n6000\r\n");
}

}  // namespace
}  // namespace wine_test
