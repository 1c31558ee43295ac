// The runtime-error box on Wayland: a save that cannot write shows a box titled "Orvanta" with
// text; the program waits for it, and once Enter or Escape is pressed ends with status 1. (Its
// OK button is pressed in the scenarios, tests/scenarios, on every desktop.)
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/wayland/wayland_sign_test.h"

namespace wayland_tests {
namespace {

class ErrorBoxTest : public WaylandSignTest {
 protected:
  // Starts the sign with a folder where its setting file should be, drags it to the top-left
  // corner, out of the way of the box in the middle, and double-clicks it; checks the box, once
  // it shows.
  void ShowTheBox() {
    std::filesystem::create_directory(folder_ / "setting.dat");
    EXPECT_TRUE(Start());
    seat_.MoveTo(kCreatedX + 20, kCreatedY + 20);
    seat_.Press(kLeft);
    seat_.MoveBy(10 - kCreatedX, 10 - kCreatedY, 5);
    seat_.Release(kLeft);
    EXPECT_EQ(WaitForCorner(10, 10), std::make_pair(10, 10));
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

    // The box is what stands on the desktop's ground besides the sign.
    const harness::Screenshot shot = Shot();
    const std::optional<ShownBox> box =
        Shown(shot, ShownBox{0, 0, 10 + kSignSize + 10, shot.Height() - 1});
    ASSERT_TRUE(box.has_value()) << "no box on the screen";
    EXPECT_GT(shot.CountDark(box->left, box->top, box->right - box->left, box->bottom - box->top),
              50)
        << "the box shows text";
  }

  void ExpectTheProgramEndedWithStatusOne() {
    EXPECT_EQ(program_->WaitFor(kPatience), std::optional<int>(1)) << Log();
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "setting.dat"));
  }
};

// The keys come from a virtual keyboard with a keymap of its own, whose codes are not a PC
// keyboard's: each key it types has code 1, a PC keyboard's Escape. The box reads them through
// the keymap, so an "a" leaves it standing.
class ErrorBoxKeyTest : public ErrorBoxTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ErrorBoxKeyTest, AnotherKeyLeavesTheBoxAndThisOnePressesOk) {
  ShowTheBox();
  sway_.TypeKey("a");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(program_->Running()) << "an \"a\" answered the box";
  sway_.TypeKey(GetParam());
  ExpectTheProgramEndedWithStatusOne();
}

INSTANTIATE_TEST_SUITE_P(EnterAndEscape, ErrorBoxKeyTest, ::testing::Values("Return", "Escape"));

}  // namespace
}  // namespace wayland_tests
