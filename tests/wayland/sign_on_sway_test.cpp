// The sign as a native Wayland client of a headless sway: where it stands and what it shows,
// that no task bar lists it, dragging with any button, the label bounce, and the double-click
// that saves its place for the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/wayland/wayland_sign_test.h"

namespace wayland_tests {
namespace {

using std::chrono::milliseconds;

// Boxes on the sign, in logical pixels from its top-left corner.
struct Box {
  int x, y, w, h;
};
constexpr Box kDateLabel{56, 104, 217, 41};
constexpr Box kTimeLabel{56, 152, 217, 97};
// A point of the uncovered picture, clear of both labels, on the picture's green band.
constexpr int kPictureX = 20;
constexpr int kPictureY = 20;

class SignOnSwayTest : public WaylandSignTest {
 protected:
  int DarkInLabels(int x, int y) {
    return Shot().CountDark(x + kDateLabel.x, y + kDateLabel.y, kDateLabel.w,
                            kTimeLabel.y + kTimeLabel.h - kDateLabel.y);
  }
};

TEST_F(SignOnSwayTest, StandsAtItsPlaceWithPictureAndLabelsAndNoTaskBarEntry) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(WaitForCorner(kCreatedX, kCreatedY), std::make_pair(kCreatedX, kCreatedY));
  const harness::Screenshot shot = Shot();
  const harness::Rgb ground = shot.At(0, 0);
  // The picture fills the sign to its far corner; beyond it lies the desktop.
  EXPECT_NE(shot.At(kCreatedX + kSignSize - 1, kCreatedY + kSignSize - 1), ground);
  EXPECT_EQ(shot.At(kCreatedX + kSignSize, kCreatedY + kSignSize), ground);
  EXPECT_FALSE(shot.At(kCreatedX + kPictureX, kCreatedY + kPictureY).Dark());
  // The date and the time show in their boxes.
  EXPECT_GT(shot.CountDark(kCreatedX + kDateLabel.x, kCreatedY + kDateLabel.y, kDateLabel.w,
                           kDateLabel.h),
            50);
  EXPECT_GT(shot.CountDark(kCreatedX + kTimeLabel.x, kCreatedY + kTimeLabel.y, kTimeLabel.w,
                           kTimeLabel.h),
            200);
  // A desktop widget: the task bar's protocol lists no window at all.
  EXPECT_EQ(seat_.Toplevels(), std::vector<std::string>{});
}

TEST_F(SignOnSwayTest, LeftAndRightButtonsDragTheSignByThePointersTravel) {
  struct Case {
    std::uint32_t button;
    int dx;
    int dy;
  };
  const Case cases[] = {{kLeft, 150, 120}, {kRight, -200, -90}};
  ASSERT_TRUE(Start());
  int x = kCreatedX;
  int y = kCreatedY;
  for (const Case& c : cases) {
    seat_.MoveTo(x + kPictureX, y + kPictureY);
    seat_.Press(c.button);
    seat_.MoveBy(c.dx, c.dy, 10);
    seat_.Release(c.button);
    x += c.dx;
    y += c.dy;
    EXPECT_EQ(WaitForCorner(x, y), std::make_pair(x, y)) << "button " << c.button;
  }
}

// A mouse unplugged during a drag ends the drag where it stands; one plugged in again moves the
// sign only once it is dragged.
TEST_F(SignOnSwayTest, AMouseUnpluggedMidDragEndsTheDragAndOnePluggedInDragsAgain) {
  ASSERT_TRUE(Start());
  seat_.MoveTo(kCreatedX + kPictureX, kCreatedY + kPictureY);
  seat_.Press(kLeft);
  seat_.MoveBy(-60, -40, 5);
  int x = kCreatedX - 60;
  int y = kCreatedY - 40;
  ASSERT_EQ(WaitForCorner(x, y), std::make_pair(x, y));
  seat_.Unplug();
  seat_.PlugIn();
  seat_.MoveTo(x + kPictureX, y + kPictureY);
  seat_.MoveBy(30, 30, 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(SignCorner(), std::make_pair(x, y)) << "a move with no button held dragged the sign";
  seat_.Press(kLeft);
  seat_.MoveBy(100, 70, 5);
  seat_.Release(kLeft);
  x += 100;
  y += 70;
  EXPECT_EQ(WaitForCorner(x, y), std::make_pair(x, y)) << "the new mouse does not drag the sign";
}

// A move over the picture sends the labels out of the sign; 402 ticks of 20 ms later they are
// back, drawn exactly as before.
TEST_F(SignOnSwayTest, AMoveSendsTheLabelsOutAndBringsThemBackHome) {
  ASSERT_TRUE(Start());
  const int at_rest = DarkInLabels(kCreatedX, kCreatedY);
  ASSERT_GT(at_rest, 100) << "the labels should show text at rest";
  const int stops = CountLog("timer-stop 20");
  seat_.MoveTo(kCreatedX + kPictureX, kCreatedY + kPictureY);
  ASSERT_TRUE(WaitForLog("timer-start 20")) << Log();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(DarkInLabels(kCreatedX, kCreatedY), 0) << "the labels should be out of the sign";
  ParkPointer();
  ASSERT_TRUE(WaitForLog("timer-stop 20", stops + 1)) << Log();
  // The clock may have turned a second meanwhile; the letters are back in their boxes.
  EXPECT_NEAR(DarkInLabels(kCreatedX, kCreatedY), at_rest, at_rest / 5);
}

// Each second only the glyphs of the time that changed are painted again. After several seconds
// the sign must show exactly what a second sign, started just now and so drawn whole, shows in
// the same second: a change painted too small would leave bits of the old digits behind.
TEST_F(SignOnSwayTest, ASignThatHasTickedShowsWhatOneDrawnWholeShows) {
  ASSERT_TRUE(Start());
  ParkPointer();
  ASSERT_TRUE(WaitForLog("paint part", 4)) << Log();

  harness::TempDir other;
  {
    // 1500 twips each way: 100, 100 pixels, clear of the first sign.
    std::ofstream setting(other / "setting.dat", std::ios::binary);
    setting << "1500\r\n1500\r\n";
  }
  harness::SpawnOptions options;
  options.argv = {other.CopyIn(ORVANTA_PROGRAM).string()};
  options.env = sway_.Environment();
  options.env["ORVANTA_VIEW"] = "wayland";
  options.working_dir = other.Path().string();
  harness::Process fresh(options);
  ASSERT_EQ(WaitForCorner(100, 100), std::make_pair(100, 100));

  // Both change at the same boundary; a shot taken just then may catch one of them before it.
  int least_differing = kSignSize * kSignSize;
  for (int attempt = 0; attempt < 5 && least_differing > 0; ++attempt) {
    const harness::Screenshot shot = Shot();
    int differing = 0;
    for (int y = 0; y < kSignSize; ++y) {
      for (int x = 0; x < kSignSize; ++x) {
        differing += shot.At(kCreatedX + x, kCreatedY + y) == shot.At(100 + x, 100 + y) ? 0 : 1;
      }
    }
    least_differing = std::min(least_differing, differing);
    std::this_thread::sleep_for(milliseconds(230));
  }
  EXPECT_EQ(least_differing, 0);
}

// A layer surface belongs to one output. A sign restored onto the second of two outputs must be
// made on that one, not placed beyond the edge of the first; and a sign dragged from one output
// onto the other must move over to it when the button is let go.
class SignOnTwoOutputsTest : public SignOnSwayTest {
 protected:
  void SetUp() override {
    sway_.Command({"create_output"});
    sway_.Command({"output", "HEADLESS-2", "mode", "1024x768", "position", "1024", "0"});
    seat_.SetDesktopSize(2 * kScreenWidth, kScreenHeight);
  }
};

TEST_F(SignOnTwoOutputsTest, ASignRestoredOnTheSecondOutputStandsThereWhole) {
  {
    // 18000 and 1500 twips: 1200, 100 pixels.
    std::ofstream setting(folder_ / "setting.dat", std::ios::binary);
    setting << "18000\r\n1500\r\n";
  }
  ASSERT_TRUE(Start());
  ASSERT_EQ(WaitForCorner(1200, 100), std::make_pair(1200, 100));
  const harness::Screenshot shot = Shot();
  EXPECT_NE(shot.At(1200 + kSignSize - 1, 100 + kSignSize - 1), shot.At(0, 0));
}

TEST_F(SignOnTwoOutputsTest, ASignDraggedOntoTheOtherOutputMovesThere) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(WaitForCorner(kCreatedX, kCreatedY), std::make_pair(kCreatedX, kCreatedY));
  seat_.MoveTo(kCreatedX + kPictureX, kCreatedY + kPictureY);
  seat_.Press(kLeft);
  seat_.MoveBy(700, 0, 10);
  seat_.Release(kLeft);
  ParkPointer();
  const int x = kCreatedX + 700;
  ASSERT_EQ(WaitForCorner(x, kCreatedY), std::make_pair(x, kCreatedY));
  const harness::Screenshot shot = Shot();
  EXPECT_NE(shot.At(x + kSignSize - 1, kCreatedY + kSignSize - 1), shot.At(0, 0));
  EXPECT_TRUE(program_->Running()) << Log();
}

TEST_F(SignOnSwayTest, ADoubleClickSavesThePlaceAndTheNextStartComesUpThere) {
  ASSERT_TRUE(Start());
  seat_.MoveTo(kCreatedX + kPictureX, kCreatedY + kPictureY);
  seat_.Press(kLeft);
  seat_.MoveBy(-100, 60, 5);
  seat_.Release(kLeft);
  const int x = kCreatedX - 100;
  const int y = kCreatedY + 60;
  ASSERT_EQ(WaitForCorner(x, y), std::make_pair(x, y));
  seat_.DoubleClick(kLeft, milliseconds(100));
  EXPECT_EQ(program_->WaitFor(kPatience), std::optional<int>(0)) << Log();
  EXPECT_TRUE(std::filesystem::exists(folder_ / "setting.dat"));

  ParkPointer();
  ASSERT_TRUE(Start());
  EXPECT_EQ(WaitForCorner(x, y), std::make_pair(x, y));
}

TEST_F(SignOnSwayTest, TwoClicksFartherApartThanTheDoubleClickTimeAreTwoClicks) {
  ASSERT_TRUE(Start());
  seat_.MoveTo(kCreatedX + kPictureX, kCreatedY + kPictureY);
  seat_.DoubleClick(kLeft, milliseconds(800));
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_TRUE(program_->Running());
  EXPECT_FALSE(std::filesystem::exists(folder_ / "setting.dat"));
}

TEST_F(SignOnSwayTest, ALostCompositorEndsTheSignWithAMessageAndStatusOne) {
  ASSERT_TRUE(Start());
  sway_.Kill();
  EXPECT_EQ(program_->WaitFor(kPatience), std::optional<int>(1)) << Log();
  EXPECT_NE(Log().find("the Wayland display closed the connection"), std::string::npos) << Log();
}

// On an output of scale 2 the sign keeps its logical place and size and is drawn at twice the
// pixels, not scaled up by the compositor: the letters' edges stay sharp.
class SignAtScaleTwoTest : public WaylandSignTest {
 protected:
  SignAtScaleTwoTest() : WaylandSignTest(2) {}
};

TEST_F(SignAtScaleTwoTest, StandsAtTwiceItsPlaceInPixelsWithSharpLetters) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(WaitForCorner(2 * kCreatedX, 2 * kCreatedY),
            std::make_pair(2 * kCreatedX, 2 * kCreatedY));
  const harness::Screenshot shot = Shot();
  const harness::Rgb ground = shot.At(0, 0);
  EXPECT_NE(shot.At(2 * (kCreatedX + kSignSize) - 1, 2 * (kCreatedY + kSignSize) - 1), ground);
  EXPECT_EQ(shot.At(2 * (kCreatedX + kSignSize), 2 * (kCreatedY + kSignSize)), ground);
  // A buffer of scale 1 stretched by the compositor shows every pixel as a uniform 2x2 block;
  // one drawn at scale 2 has letter edges that cut through blocks.
  const Box& time = kTimeLabel;
  int inked = 0;
  int cut = 0;
  for (int y = 2 * (kCreatedY + time.y); y < 2 * (kCreatedY + time.y + time.h); y += 2) {
    for (int x = 2 * (kCreatedX + time.x); x < 2 * (kCreatedX + time.x + time.w); x += 2) {
      const harness::Rgb block[] = {shot.At(x, y), shot.At(x + 1, y), shot.At(x, y + 1),
                                    shot.At(x + 1, y + 1)};
      const bool any_dark = std::any_of(std::begin(block), std::end(block),
                                        [](const harness::Rgb& p) { return p.Dark(); });
      if (!any_dark) continue;
      ++inked;
      const bool uniform = std::all_of(std::begin(block), std::end(block),
                                       [&](const harness::Rgb& p) { return p == block[0]; });
      cut += uniform ? 0 : 1;
    }
  }
  ASSERT_GT(inked, 200) << "no letters in the time's box";
  EXPECT_GT(cut, inked / 10);
}

}  // namespace
}  // namespace wayland_tests
