// The Wayland view in a headless sway where it differs from other desktops: no task bar lists
// it, a tick paints only the glyphs that changed, a layer surface belongs to one output, a lost
// compositor, a flood of pointer events, a drag onto an output of scale 2, an output that shrinks
// under the sign, and an output of scale 2. (What the user does with the sign is in the scenarios,
// tests/scenarios, on every desktop.)
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/wayland/wayland_sign_test.h"

namespace wayland_tests {
namespace {

using std::chrono::milliseconds;

// The time's box on the sign, in logical pixels from its top-left corner.
struct Box {
  int x, y, w, h;
};
constexpr Box kTimeLabel{56, 152, 217, 97};
// A point of the uncovered picture, clear of both labels, on the picture's green band.
constexpr int kPictureX = 20;
constexpr int kPictureY = 20;

using SignOnSwayTest = WaylandSignTest;

// A desktop widget: the task bar's protocol lists no window at all.
TEST_F(SignOnSwayTest, NoTaskBarListsTheSign) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(WaitForCorner(kCreatedX, kCreatedY), std::make_pair(kCreatedX, kCreatedY));
  EXPECT_EQ(seat_.Toplevels(), std::vector<std::string>{});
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

// A drag whose grabbed point crosses onto an output of another scale goes on there: the sign
// is made again on that output while the button is still held, and shows there mid-drag.
TEST_F(SignOnSwayTest, ADragGoesOnOntoAnOutputOfScaleTwo) {
  sway_.Command({"create_output"});
  sway_.Command(
      {"output", "HEADLESS-2", "mode", "2048x1536", "scale", "2", "position", "1024", "0"});
  seat_.SetDesktopSize(2 * kScreenWidth, kScreenHeight);
  // The box of what stands on one output alone, in that output's pixels, once its corner at
  // `corner` (top-left, or bottom-right when `from_bottom`) is at (x, y); what stands there
  // when it never gets so far. (A shot of both outputs would show the first at the second's
  // scale.)
  const auto wait_on = [&](const char* output, int x, int y, bool from_bottom = false) {
    std::optional<ShownBox> shown;
    const auto corner = [&] {
      if (!shown) return std::make_pair(-1, -1);
      return from_bottom ? std::make_pair(shown->right, shown->bottom)
                         : std::make_pair(shown->left, shown->top);
    };
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    do {
      const harness::CommandResult grim =
          harness::RunCommand({"grim", "-o", output, "-t", "ppm", "-"}, sway_.Environment());
      if (grim.status != 0) throw std::runtime_error("grim failed: " + grim.err);
      const harness::Screenshot shot = harness::Screenshot::FromPpm(grim.out);
      shot.Save(folder_ / (std::string(output) + ".ppm"));
      shown = Shown(shot);
      if (corner() == std::make_pair(x, y)) break;
      std::this_thread::sleep_for(milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return corner();
  };
  ASSERT_TRUE(Start());
  ASSERT_EQ(wait_on("HEADLESS-1", kCreatedX, kCreatedY), std::make_pair(kCreatedX, kCreatedY));
  seat_.MoveTo(kCreatedX + kPictureX, kCreatedY + kPictureY);
  seat_.Press(kLeft);
  seat_.MoveBy(700, 0, 10);
  const int x = 2 * (kCreatedX + 700 - kScreenWidth);
  // On the second output, at two pixels a logical one.
  EXPECT_EQ(wait_on("HEADLESS-2", x, 2 * kCreatedY), std::make_pair(x, 2 * kCreatedY))
      << "not on the second output mid-drag\n"
      << Log();
  // The drag goes on there with the button held, the grabbed point under the pointer.
  seat_.MoveBy(0, 50, 5);
  seat_.Release(kLeft);
  // Its bottom-right corner: sway 1.7 leaves rows of a layer surface behind where it moved
  // down on an output of scale 2 that does not stand at the desktop's origin; the surface's
  // own damage is not at fault, as the trail lies outside it.
  const int right = x + 2 * kSignSize - 1;
  const int bottom = 2 * (kCreatedY + 50 + kSignSize) - 1;
  EXPECT_EQ(wait_on("HEADLESS-2", right, bottom, true), std::make_pair(right, bottom)) << Log();
  EXPECT_TRUE(program_->Running()) << Log();
}

// An output made smaller under the sign, or scaled up so that it holds fewer logical pixels,
// must not leave the sign where nobody can see it: it comes back into view at once.
class SignOnAShrinkingOutputTest : public WaylandSignTest,
                                   public ::testing::WithParamInterface<const char*> {};

TEST_P(SignOnAShrinkingOutputTest, ComesBackIntoView) {
  ASSERT_TRUE(Start());
  ParkPointer();
  ASSERT_EQ(WaitForCorner(kCreatedX, kCreatedY), std::make_pair(kCreatedX, kCreatedY));
  const std::string change = GetParam();
  const std::size_t blank = change.find(' ');
  sway_.Command({"output", "HEADLESS-1", change.substr(0, blank), change.substr(blank + 1)});
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  std::optional<ShownBox> shown;
  while (!(shown = Shown(Shot())) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(50));
  }
  ASSERT_TRUE(shown) << "the sign is out of sight after \"" << change << "\"\n" << Log();
  // More than a sliver: the picture's corner at least.
  EXPECT_GE(shown->right - shown->left, 40) << change;
  EXPECT_GE(shown->bottom - shown->top, 40) << change;
  EXPECT_TRUE(program_->Running()) << Log();
}

INSTANTIATE_TEST_SUITE_P(ModeAndScale, SignOnAShrinkingOutputTest,
                         ::testing::Values("mode 400x300", "scale 3"));

// A hand that sweeps over a sign that has just come up sends thousands of pointer events in its
// first second. The sign must take them from the start (nothing slow, such as reading a cursor
// theme from disk at the first entry, may keep it from its queue), or the compositor, whose
// queue to the sign overflows, cuts it off.
TEST_F(SignOnSwayTest, AFloodOfPointerEventsOverANewSignLeavesItRunning) {
  ASSERT_TRUE(Start());
  seat_.Sweep(kCreatedX + kPictureX, kCreatedY + kPictureY, 10000);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(program_->WaitFor(milliseconds(0)), std::nullopt) << Log();
  EXPECT_EQ(Log().find("closed the connection"), std::string::npos) << Log();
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

// A drag down and to the right at scale 2 leaves nothing of the sign behind: the desktop shows
// only the sign where it ended up, not its top rows where it stood during the drag.
TEST_F(SignAtScaleTwoTest, ADragLeavesNoTrail) {
  ASSERT_TRUE(Start());
  ASSERT_EQ(WaitForCorner(2 * kCreatedX, 2 * kCreatedY),
            std::make_pair(2 * kCreatedX, 2 * kCreatedY));
  seat_.MoveTo(kCreatedX + kPictureX, kCreatedY + kPictureY);
  seat_.Press(kLeft);
  seat_.MoveBy(150, 100, 40);
  seat_.Release(kLeft);
  ParkPointer();
  const int x = 2 * (kCreatedX + 150);
  const int y = 2 * (kCreatedY + 100);
  ASSERT_EQ(WaitForCorner(x, y), std::make_pair(x, y));
  const std::optional<ShownBox> shown = Shown(Shot());
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->right, x + 2 * kSignSize - 1);
  EXPECT_EQ(shown->bottom, y + 2 * kSignSize - 1);
}

}  // namespace
}  // namespace wayland_tests
