// The Windows program's window under wine: where and how it comes up, what it shows, and how it
// answers the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "assets/sign_assets.h"
#include "platform/picture/gif_decoder.h"
#include "tests/e2e/sign_geometry.h"
#include "tests/wine/wine_test.h"

namespace wine_test {
namespace {

using e2e::kCreatedX;
using e2e::kCreatedY;
using e2e::kDateLabel;
using e2e::kPictureX;
using e2e::kPictureY;
using e2e::kTimeLabel;

constexpr int kSize = 284;  // 4260 twips at 15 twips to the pixel

bool InLabelBox(int x, int y) {
  for (const e2e::Box& box : {kDateLabel, kTimeLabel}) {
    if (x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h) return true;
  }
  return false;
}

class SignWindowTest : public WineTest {
 protected:
  // The dark pixels in the boxes that the labels cover at rest.
  int DarkInLabelBoxes(const harness::Screenshot& shot, const harness::WindowGeometry& g) {
    return shot.CountDark(g.x + kDateLabel.x, g.y + kDateLabel.y, kDateLabel.w,
                          kTimeLabel.y + kTimeLabel.h - kDateLabel.y);
  }
};

// One start for everything that can be seen at rest, then a double-click on a label, which
// must not end the program.
TEST_F(SignWindowTest, ComesUpInPlaceWithoutTaskBarEntryShowingPictureAndLabels) {
  const harness::WindowId window = StartUnderWine(Program());
  ASSERT_NE(window, 0u);
  const harness::WindowGeometry g = desktop_.Geometry(window);
  EXPECT_EQ(g.x, kCreatedX);
  EXPECT_EQ(g.y, kCreatedY);
  EXPECT_EQ(g.width, kSize);
  EXPECT_EQ(g.height, kSize);
  EXPECT_EQ(desktop_.Name(window), "Orvanta");
  const std::vector<std::string> state = desktop_.NetWmState(window);
  EXPECT_NE(std::find(state.begin(), state.end(), "_NET_WM_STATE_SKIP_TASKBAR"), state.end())
      << desktop_.Property(window, "_NET_WM_STATE");
  EXPECT_NE(desktop_.Property(window, "_NET_WM_ICON").find("Icon ("), std::string::npos)
      << "the window carries no icon";

  // Outside the label boxes the window shows the picture 1:1 from its corner, pixel for pixel
  // as the picture's own colours.
  const harness::Screenshot shot = Shot();
  const platform::picture::RgbImage picture = platform::picture::DecodeGif(assets::SignPicture());
  ASSERT_GE(picture.width, kSize);
  ASSERT_GE(picture.height, kSize);
  int differing = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (InLabelBox(x, y)) continue;
      const std::uint8_t* rgb = &picture.pixels[(y * picture.width + x) * 3];
      differing += shot.At(g.x + x, g.y + y) == harness::Rgb{rgb[0], rgb[1], rgb[2]} ? 0 : 1;
    }
  }
  EXPECT_EQ(differing, 0) << "pixels of the picture that the window does not show as they are";
  // Both labels show text: the date near the top of its box, the time in its own.
  EXPECT_GT(shot.CountDark(g.x + kDateLabel.x, g.y + kDateLabel.y, kDateLabel.w, kDateLabel.h),
            100);
  EXPECT_GT(shot.CountDark(g.x + kTimeLabel.x, g.y + kTimeLabel.y, kTimeLabel.w, kTimeLabel.h),
            300);

  // Idle ticks paint only the box of the label whose text changed, the time's, and nothing
  // paints the whole window again.
  const int time_paints = CountLog("paint part label-boxes=1");
  EXPECT_TRUE(WaitForLog("paint part label-boxes=1", time_paints + 2)) << Log();
  EXPECT_EQ(CountLog("paint full"), 1) << Log();

  // The label takes the double-click: nothing is saved and the sign stays.
  desktop_.Click(g.x + kDateLabel.x + 10, g.y + kDateLabel.y + 10, 1, 2);
  EXPECT_EQ(program_->WaitFor(std::chrono::seconds(2)), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "setting.dat"));
}

// Drags with the left and the right button keep the grabbed point under the pointer; then a
// move over the picture sends the labels out of the sign, and 402 ticks of 20 ms later they
// are back, drawn exactly as before.
TEST_F(SignWindowTest, DragsFollowThePointerAndTheBounceComesHome) {
  const harness::WindowId window = StartUnderWine(Program());
  ASSERT_NE(window, 0u);
  struct Drag {
    int button;  // as xdotool numbers them: 1 left, 3 right
    int dx;
    int dy;
  };
  int x = kCreatedX;
  int y = kCreatedY;
  for (const Drag& drag : {Drag{1, 150, 120}, Drag{3, -200, -90}}) {
    desktop_.Drag(x + kPictureX, y + kPictureY, x + kPictureX + drag.dx, y + kPictureY + drag.dy,
                  drag.button);
    x += drag.dx;
    y += drag.dy;
    const harness::WindowGeometry g = WaitForPlace(window, x, y);
    EXPECT_EQ(g.x, x) << "button " << drag.button;
    EXPECT_EQ(g.y, y) << "button " << drag.button;
  }
  // The drags' moves set off a bounce; the comparison starts from rest.
  ASSERT_TRUE(WaitForLog("timer-stop 20")) << Log();

  const harness::WindowGeometry g = desktop_.Geometry(window);
  const harness::Screenshot before = Shot();
  ASSERT_GT(DarkInLabelBoxes(before, g), 100) << "the labels should show text at rest";
  const int bounces = CountLog("timer-start 20");
  desktop_.MovePointer(g.x + kPictureX, g.y + kPictureY + 5);
  ASSERT_TRUE(WaitForLog("timer-start 20", bounces + 1)) << Log();
  // Both labels are out of the sign from the 45th tick to the 358th: watched for, not timed,
  // since a loaded machine may tick late.
  bool both_out = false;
  while (!both_out && CountLog("timer-stop 20") == bounces) {
    both_out = DarkInLabelBoxes(Shot(), g) == 0;
  }
  EXPECT_TRUE(both_out) << "the labels never left the sign together";
  ASSERT_TRUE(WaitForLog("timer-stop 20", bounces + 1)) << "the bounce never ended:\n" << Log();
  const harness::Screenshot after = Shot();
  int differing = 0;
  for (int row = 0; row < kDateLabel.h; ++row) {
    for (int column = 0; column < kDateLabel.w; ++column) {
      const int sx = g.x + kDateLabel.x + column;
      const int sy = g.y + kDateLabel.y + row;
      differing += before.At(sx, sy) == after.At(sx, sy) ? 0 : 1;
    }
  }
  EXPECT_EQ(differing, 0) << "the date label is not back home pixel for pixel";
  // The fine timer resolution is asked for while the bounce runs, and given back after it.
  EXPECT_EQ(CountLog("timer-resolution 1"), bounces + 1) << Log();
  EXPECT_EQ(CountLog("timer-resolution default"), bounces + 1) << Log();
}

}  // namespace
}  // namespace wine_test
