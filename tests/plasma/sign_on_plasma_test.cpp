// The sign in a real KDE Plasma session: where KWin stacks it (below normal windows, never in
// Plasma's own desktop layer, whose window a click on the wallpaper raises), on which virtual
// desktops it shows, that the task manager leaves it out, that a press on it leaves the keyboard
// with the window that has it, and the drag and double-click that save its place.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tests/plasma/plasma_driver.h"
#include "tests/plasma/sign_pixels.h"

namespace plasma_tests {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// KWin's stacking layers (Window::layer()).
constexpr int kDesktopLayer = 0;
constexpr int kBelowLayer = 1;
constexpr int kNormalLayer = 2;
// NET::WindowType of a normal window.
constexpr int kNormalWindow = 0;
// A point of the uncovered picture, clear of both labels, on the green band.
constexpr int kPictureX = 20;
constexpr int kPictureY = 20;

class SignOnPlasmaTest : public ::testing::Test {
 protected:
  SignOnPlasmaTest() : driver_(std::make_unique<PlasmaDriver>()) {}
  void TearDown() override {
    if (HasFailure()) driver_->KeepEvidence();
  }

  PlasmaSession& Session() { return driver_->Session(); }

  // Waits until `check` holds for a fresh screenshot; false when it never does.
  bool WaitForShot(const std::function<bool(const harness::Screenshot&)>& check) {
    const auto deadline = Clock::now() + scenarios::kPatience;
    for (;;) {
      if (check(driver_->Shot())) return true;
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(milliseconds(200));
    }
  }
  bool WaitUntilSignShows(int x, int y) {
    return WaitForShot([&](const harness::Screenshot& shot) { return SignShowsAt(shot, x, y); });
  }

  // A click of the left button at x, y.
  void ClickAt(int x, int y) {
    driver_->MovePointer(x, y);
    driver_->Click(scenarios::Button::kLeft);
  }

  // Starts konsole as the session's user, running `command`, and waits until KWin shows its
  // window and has made it the active one; returns it.
  std::optional<KWinWindow> StartKonsole(const std::string& command) {
    harness::SpawnOptions options;
    options.argv = Session().AsUser({"konsole", "--separate", "--nofork", "-e", "sh", "-c", command});
    options.stdout_path = (driver_->Folder() / "konsole.log").string();
    options.stderr_path = (driver_->Folder() / "konsole.err").string();
    konsole_ = std::make_unique<harness::Process>(options);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
      for (const KWinWindow& window : Session().Windows()) {
        if (window.pid == konsole_->Pid() && window.active) return window;
      }
      std::this_thread::sleep_for(milliseconds(200));
    }
    return std::nullopt;
  }

  // Gives the window with the internal id `id` this place and size.
  void PlaceWindow(const std::string& id, int x, int y, int width, int height) {
    Session().RunScript(
        "var list = workspace.clientList();\n"
        "for (var i = 0; i < list.length; ++i) {\n"
        "  if (String(list[i].internalId) == \"" + id + "\") {\n"
        "    list[i].frameGeometry = {x: " + std::to_string(x) + ", y: " + std::to_string(y) +
        ", width: " + std::to_string(width) + ", height: " + std::to_string(height) + "};\n"
        "  }\n"
        "}\n"
        "report(\"\");\n");
  }

  std::optional<KWinWindow> WindowById(const std::string& id) {
    for (const KWinWindow& window : Session().Windows()) {
      if (window.id == id) return window;
    }
    return std::nullopt;
  }

  std::unique_ptr<PlasmaDriver> driver_;
  std::unique_ptr<harness::Process> konsole_;
};

// A desktop widget: on KWin's Below layer as a normal window (a window of the Desktop type
// would be stacked in the Desktop layer whatever layer it asked for), on every virtual desktop,
// and left out of the task manager, which lists only windows without skipTaskbar.
TEST_F(SignOnPlasmaTest, ComesUpAtItsPlaceAsAWidgetBelowWindowsThatNoTaskManagerLists) {
  ASSERT_TRUE(driver_->Start());
  ASSERT_EQ(driver_->WaitForSignAt(kCreatedX, kCreatedY),
            (scenarios::Rect{kCreatedX, kCreatedY, kSignSize, kSignSize}));
  EXPECT_TRUE(WaitUntilSignShows(kCreatedX, kCreatedY));
  const std::optional<KWinWindow> sign = driver_->SignWindow();
  ASSERT_TRUE(sign);
  EXPECT_EQ(sign->window_type, kNormalWindow);
  EXPECT_EQ(sign->layer, kBelowLayer);
  EXPECT_TRUE(sign->skip_taskbar);
  EXPECT_TRUE(sign->on_all_desktops);
  EXPECT_FALSE(sign->active);
}

// What the user does to the desktop around the sign, each followed by a look at it.
struct DesktopAction {
  const char* name;
  std::function<void(SignOnPlasmaTest&)> act;
};

}  // namespace
}  // namespace plasma_tests
