// The sign in a real GNOME Shell session, where it runs as its X11 view through XWayland: what
// the shell makes of the window (left out of Alt+Tab and the overview, on every workspace, never
// given the keyboard, not raised by a click) and how it keeps the sign on the screen.
//
// Mutter keeps a window that its program moves itself wholly inside the screen's usable area
// (the screen less the top bar): the sign's drag stops at the edge while the pointer goes on,
// and a remembered place partly off the screen comes up pulled inside. Only moves that mutter
// makes for the user itself (its own move grab) and windows of the desktop and dock types are
// spared, so the tests hold the sign to what mutter does.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tests/gnome/gnome_driver.h"
#include "tests/harness/sign_on_desktop_test.h"

namespace gnome_tests {
namespace {

using Clock = std::chrono::steady_clock;
using harness::kBandPoints;
using harness::kBandWidth;
using harness::kPictureX;
using harness::kPictureY;
using harness::SignPointsShowing;
using std::chrono::milliseconds;

// Mutter's stacking layer of windows kept below the others (_NET_WM_STATE_BELOW).
constexpr int kBottomLayer = 1;

class SignOnGnomeTest : public harness::SignOnDesktopTest<GnomeDriver> {
 protected:
  GnomeSession& Session() { return driver_->Session(); }

  // Grabs the sign standing at x, y by its picture with `button`, moves the pointer by dx, dy
  // as a hand does, and lets go.
  void DragBy(scenarios::Button button, int x, int y, int dx, int dy) {
    driver_->MovePointer(x + kPictureX, y + kPictureY);
    driver_->Press(button);
    driver_->MoveInSteps(x + kPictureX, y + kPictureY, x + kPictureX + dx, y + kPictureY + dy, 10);
    driver_->Release(button);
  }

  // The usable area's top edge: the top bar's height.
  int TopBarHeight() { return std::stoi(Session().Eval("imports.ui.main.panel.height")); }

  // Starts an X11 window that takes the keyboard (xlogo, asked to accept the input focus, in a
  // grey that is none of the sign's colours) at x, y, width x height, and waits until the shell has
  // given it the focus; returns it.
  std::optional<ShellWindow> StartFocusedWindow(int x, int y, int width, int height) {
    harness::SpawnOptions options;
    options.argv = Session().AsUser({"xlogo", "-xrm", "*input: true", "-bg", "gray30", "-fg",
                                     "gray30", "-geometry",
                                     std::to_string(width) + "x" + std::to_string(height) + "+" +
                                         std::to_string(x) + "+" + std::to_string(y)});
    options.stderr_path = (driver_->Folder() / "xlogo.err").string();
    other_ = std::make_unique<harness::Process>(options);
    const auto deadline = Clock::now() + scenarios::kPatience;
    while (Clock::now() < deadline) {
      for (const ShellWindow& window : WindowsOf(Session().Windows(), other_->Pid())) {
        if (window.has_focus) return window;
        // The shell may hold back the focus from a window that it did not see the user start.
        Session().Eval(
            "global.get_window_actors().map(a => a.meta_window).filter(w => w.get_pid() == " +
            std::to_string(other_->Pid()) +
            ").forEach(w => w.activate(global.get_current_time())), ''");
      }
      std::this_thread::sleep_for(milliseconds(200));
    }
    return std::nullopt;
  }
  std::optional<ShellWindow> Other() {
    const std::vector<ShellWindow> windows = WindowsOf(Session().Windows(), other_->Pid());
    if (windows.empty()) return std::nullopt;
    return windows.front();
  }

  std::unique_ptr<harness::Process> other_;
};

// The program picks its X11 view by itself (GNOME offers no layer shell), and the shell honours
// what that view asks for: the remembered place, no place in Alt+Tab or in the overview (both
// leave out windows that skip the taskbar: the tab list in mutter, the overview in the shell's
// workspace view), every workspace, and no keyboard.
TEST_F(SignOnGnomeTest, ComesUpAsAnX11WindowAtItsPlaceOutOfAltTabAndTheOverview) {
  ASSERT_TRUE(driver_->Start());
  ASSERT_TRUE(WaitForSignAt(kCreatedX, kCreatedY));
  EXPECT_TRUE(WaitUntilSignShows(kCreatedX, kCreatedY));
  const std::optional<ShellWindow> sign = driver_->SignWindow();
  ASSERT_TRUE(sign);
  EXPECT_TRUE(sign->x11) << "the sign runs as a Wayland client";
  EXPECT_EQ(sign->window_type, 0) << "a normal window";
  EXPECT_EQ(sign->layer, kBottomLayer) << "not kept below normal windows";
  EXPECT_TRUE(sign->skip_taskbar);
  EXPECT_FALSE(sign->in_tab_list);
  EXPECT_TRUE(sign->on_all_workspaces);
  EXPECT_FALSE(sign->has_focus);
}

// On every workspace: on a second one, switched to, the sign shows at its place, and it is still
// there back on the first.
TEST_F(SignOnGnomeTest, ShowsOnEveryWorkspace) {
  ASSERT_TRUE(driver_->Start());
  ASSERT_TRUE(WaitUntilSignShows(kCreatedX, kCreatedY));
  for (const int index : {1, 0}) {
    SCOPED_TRACE("workspace " + std::to_string(index));
    EXPECT_EQ(Session().Eval("(function () {"
                             "  const m = global.workspace_manager;"
                             "  const t = global.get_current_time();"
                             "  while (m.get_n_workspaces() <= " +
                             std::to_string(index) +
                             ") m.append_new_workspace(false, t);"
                             "  m.get_workspace_by_index(" +
                             std::to_string(index) +
                             ").activate(t);"
                             "  return String(m.get_active_workspace_index());"
                             "})()"),
              std::to_string(index));
    EXPECT_TRUE(WaitUntilSignShows(kCreatedX, kCreatedY)) << "not shown on this workspace";
    const std::optional<ShellWindow> sign = driver_->SignWindow();
    ASSERT_TRUE(sign);
    EXPECT_TRUE(sign->showing);
  }
}

// A click on the sign and a drag of it leave the keyboard with the window that has it, and do
// not raise the sign over that window, which covers all of the sign but its green band.
TEST_F(SignOnGnomeTest, AClickOrADragLeavesTheFocusAndTheStackAsTheyWere) {
  ASSERT_TRUE(driver_->Start());
  ASSERT_TRUE(WaitUntilSignShows(kCreatedX, kCreatedY));
  const std::optional<ShellWindow> other =
      StartFocusedWindow(kCreatedX + kBandWidth, kCreatedY - 40, kSignSize + 100, kSignSize + 200);
  ASSERT_TRUE(other) << "the other window never had the focus";
  const auto covered_but_the_band = [&](int x, int y) {
    return [=](const harness::Screenshot& shot) {
      return SignPointsShowing(shot, x, y) == kBandPoints;
    };
  };
  ASSERT_TRUE(WaitForShot(covered_but_the_band(kCreatedX, kCreatedY)))
      << "the other window does not cover the sign";

  driver_->MovePointer(kCreatedX + kPictureX, kCreatedY + kPictureY);
  driver_->Click(scenarios::Button::kLeft);
  driver_->ParkPointer();
  EXPECT_TRUE(WaitForShot(covered_but_the_band(kCreatedX, kCreatedY))) << "a click raised the sign";
  std::optional<ShellWindow> now = Other();
  std::optional<ShellWindow> sign = driver_->SignWindow();
  ASSERT_TRUE(now && sign);
  EXPECT_TRUE(now->has_focus) << "a click took the focus";
  EXPECT_LT(sign->stacking, now->stacking);

  // Down by 30 pixels: the band still shows beside the other window. Past the double-click
  // time, or the drag's press would be the click's second and close the sign.
  std::this_thread::sleep_for(driver_->DoubleClickTime() + std::chrono::milliseconds(200));
  DragBy(scenarios::Button::kLeft, kCreatedX, kCreatedY, 0, 30);
  ASSERT_TRUE(WaitForSignAt(kCreatedX, kCreatedY + 30));
  driver_->ParkPointer();
  EXPECT_TRUE(WaitForShot(covered_but_the_band(kCreatedX, kCreatedY + 30)))
      << "a drag raised the sign";
  now = Other();
  sign = driver_->SignWindow();
  ASSERT_TRUE(now && sign);
  EXPECT_TRUE(now->has_focus) << "a drag took the focus";
  EXPECT_LT(sign->stacking, now->stacking);
}

// At the screen's edges mutter keeps the sign wholly in the usable area: a drag stops at the
// edge while the pointer goes on, a double-click saves the place where the sign stopped, and
// the next start comes up there. A remembered place partly off the screen comes up pulled in.
TEST_F(SignOnGnomeTest, TheShellKeepsTheSignWhollyInsideTheUsableArea) {
  const int right = Session().Width() - kSignSize;
  const int bottom = Session().Height() - kSignSize;
  const int top = TopBarHeight();
  ASSERT_GT(top, 0) << "no top bar";

  // Each drag takes the pointer 15 pixels past where the sign must stop, or to the screen's
  // edge, and keeps it off the top bar: a drag that ended on the Activities button opened the
  // overview over everything.
  struct Drag {
    const char* name;
    int to_x, to_y;  // where the pointer goes, holding the sign by its picture
    int x, y;        // where the sign stops
  };
  const int width = Session().Width();
  const int height = Session().Height();
  const Drag drags[] = {
      {"past the bottom-right corner", width - 1, height - 1, right, bottom},
      {"past the left edge", kPictureX - 15, bottom + kPictureY, 0, bottom},
      {"past the top edge", kPictureX, top + kPictureY - 15, 0, top},
  };
  ASSERT_TRUE(driver_->Start());
  ASSERT_TRUE(WaitForSignAt(kCreatedX, kCreatedY));
  int x = kCreatedX;
  int y = kCreatedY;
  for (const Drag& drag : drags) {
    SCOPED_TRACE(drag.name);
    DragBy(scenarios::Button::kLeft, x, y, drag.to_x - (x + kPictureX),
           drag.to_y - (y + kPictureY));
    x = drag.x;
    y = drag.y;
    EXPECT_TRUE(WaitForSignAt(x, y));
  }
  ASSERT_TRUE(WaitUntilSignShows(x, y));
  driver_->MovePointer(x + kPictureX, y + kPictureY);
  driver_->DoubleClick(scenarios::Button::kLeft);
  ASSERT_EQ(driver_->WaitForExit(scenarios::kPatience), std::optional<int>(0)) << driver_->Log();
  EXPECT_EQ(driver_->SettingFile(),
            std::to_string(x * 15) + "\r\n" + std::to_string(y * 15) + "\r\n");
  ASSERT_TRUE(driver_->Start());
  EXPECT_TRUE(WaitForSignAt(x, y));
  driver_->MovePointer(x + kPictureX, y + kPictureY);
  driver_->DoubleClick(scenarios::Button::kLeft);
  ASSERT_EQ(driver_->WaitForExit(scenarios::kPatience), std::optional<int>(0)) << driver_->Log();

  // 1100,900: partly off the bottom-right corner.
  ASSERT_TRUE(driver_->Start("16500\r\n13500\r\n"));
  EXPECT_TRUE(WaitForSignAt(right, bottom));
  EXPECT_TRUE(WaitUntilSignShows(right, bottom));
}

}  // namespace
}  // namespace gnome_tests
