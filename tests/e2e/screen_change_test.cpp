// A sign that no screen shows can be neither seen nor closed (it has no task-bar entry and no
// keys), so when the screens or the window manager's work area change under it, it goes where
// the user can reach it: to where it was created, or where even that shows nothing, to the
// top-left corner of the primary screen's usable area.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/sign_geometry.h"
#include "tests/harness/desktop_test.h"
#include "tests/harness/xephyr_server.h"

namespace e2e {
namespace {

using ScreenChangeTest = harness::DesktopTest;

class ResizedScreenTest : public harness::DesktopTest {
 protected:
  ResizedScreenTest() : nested_(server_.Display(), 1280, 1024) {
    desktop_ = harness::XDesktop(nested_.Display());
    desktop_.MovePointer(0, 0);
  }

  harness::XephyrServer nested_;
};

TEST_F(ResizedScreenTest, ASignLeftOffTheScreenComesBackWithinReach) {
  const harness::WindowId window = Start(ORVANTA_PROGRAM);
  ASSERT_NE(window, 0u);
  desktop_.Drag(kCreatedX + kPictureX, kCreatedY + kPictureY, 1000 + kPictureX, 700 + kPictureY);
  ASSERT_EQ(WaitForPlace(window, 1000, 700).x, 1000);

  // The resolution lowered: the sign at 1000, 700 is beyond an 800x600 screen.
  nested_.Resize(800, 600);
  harness::WindowGeometry g = WaitForPlace(window, kCreatedX, kCreatedY);
  EXPECT_EQ(g.x, kCreatedX);
  EXPECT_EQ(g.y, kCreatedY);

  // Partly off a smaller screen, the sign is still reachable and stays.
  nested_.Resize(640, 480);
  nested_.Resize(640, 400);
  g = desktop_.Geometry(window);
  EXPECT_EQ(g.x, kCreatedX);
  EXPECT_EQ(g.y, kCreatedY);

  // Smaller still, the created place is off the screen too.
  nested_.Resize(320, 240);
  g = WaitForPlace(window, 0, 0);
  EXPECT_EQ(g.x, 0);
  EXPECT_EQ(g.y, 0);
  EXPECT_TRUE(program_->Running()) << Log();
}

// The work area is the screen less the panels that the window manager keeps above windows; a
// sign whose only visible part lies under a panel cannot be reached either.
TEST_F(ScreenChangeTest, ASignUnderAPanelOnlyComesOutWhenTheWorkAreaChanges) {
  const harness::WindowId window = Start(ORVANTA_PROGRAM);
  ASSERT_NE(window, 0u);
  desktop_.Drag(kCreatedX + kPictureX, kCreatedY + kPictureY, 100 + kPictureX, kPictureY);
  ASSERT_EQ(WaitForPlace(window, 100, 0).x, 100);

  const auto set_work_area = [this](const std::string& x_y_width_height) {
    desktop_.Tool({"xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                   x_y_width_height});
  };
  // A panel of 100 px along the top leaves part of the sign showing: it stays.
  set_work_area("0,100,1280,924");
  desktop_.Tool(
      {"xprop", "-root", "-f", "_NET_CURRENT_DESKTOP", "32c", "-set", "_NET_CURRENT_DESKTOP", "0"});
  harness::WindowGeometry g = desktop_.Geometry(window);
  EXPECT_EQ(g.x, 100);
  EXPECT_EQ(g.y, 0);

  // A panel of 300 px covers all of it: back to the created place, which shows.
  set_work_area("0,300,1280,724");
  g = WaitForPlace(window, kCreatedX, kCreatedY);
  EXPECT_EQ(g.x, kCreatedX);
  EXPECT_EQ(g.y, kCreatedY);

  // A panel 800 px wide down the left covers the created place too: the corner of the usable
  // area.
  set_work_area("800,0,480,1024");
  g = WaitForPlace(window, 800, 0);
  EXPECT_EQ(g.x, 800);
  EXPECT_EQ(g.y, 0);
  EXPECT_TRUE(program_->Running()) << Log();
}

}  // namespace
}  // namespace e2e
