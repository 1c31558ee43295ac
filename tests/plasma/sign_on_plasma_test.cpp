// The sign in a real KDE Plasma session: where KWin stacks it (below normal windows, never in
// Plasma's own desktop layer, whose window a click on the wallpaper raises), on which virtual
// desktops it shows, that the task manager leaves it out, and the drag and double-click that
// save its place.
//
// A press on the sign takes the keyboard from the active window: KWin 5.27 activates any
// layer-shell window of the normal type that is clicked, whatever keyboard interactivity it
// asked for; only the dock and splash types are spared, and those stack the sign over normal
// windows or raise it over them when clicked. So no test asks for the keyboard to stay.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "tests/harness/sign_on_desktop_test.h"
#include "tests/plasma/plasma_driver.h"

namespace plasma_tests {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// KWin's stacking layers (Window::layer()).
constexpr int kBelowLayer = 1;
constexpr int kNormalLayer = 2;
// NET::WindowType of a normal window.
constexpr int kNormalWindow = 0;
using harness::kBandPoints;
using harness::kBandWidth;
using harness::kPictureX;
using harness::kPictureY;

// A click of the left button at x, y.
void ClickAt(PlasmaDriver& driver, int x, int y) {
  driver.MovePointer(x, y);
  driver.Click(scenarios::Button::kLeft);
}

class SignOnPlasmaTest : public harness::SignOnDesktopTest<PlasmaDriver> {
 protected:
  PlasmaSession& Session() { return driver_->Session(); }

  // Starts konsole as the session's user, running `command`, and waits until KWin shows its
  // window and has made it the active one; returns it.
  std::optional<KWinWindow> StartKonsole(const std::string& command) {
    harness::SpawnOptions options;
    options.argv =
        Session().AsUser({"konsole", "--separate", "--nofork", "-e", "sh", "-c", command});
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
        "  if (String(list[i].internalId) == \"" +
        id +
        "\") {\n"
        "    list[i].frameGeometry = {x: " +
        std::to_string(x) + ", y: " + std::to_string(y) + ", width: " + std::to_string(width) +
        ", height: " + std::to_string(height) +
        "};\n"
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

  std::unique_ptr<harness::Process> konsole_;
};

// A desktop widget: on KWin's Below layer as a normal window (a window of the Desktop type
// would be stacked in the Desktop layer whatever layer it asked for, and an X11 window, had the
// program not chosen its Wayland view by itself, in the Normal layer), on every virtual desktop,
// and left out of the task manager. KWin manages the layer surface as a window of its own (its
// window list holds it), so what keeps it out of the task manager, which lists the windows
// without skipTaskbar, is that flag, which KWin sets for every layer surface.
TEST_F(SignOnPlasmaTest, ComesUpAtItsPlaceAsAWidgetBelowWindowsThatNoTaskManagerLists) {
  ASSERT_TRUE(driver_->Start());
  ASSERT_TRUE(WaitForSignAt(kCreatedX, kCreatedY));
  EXPECT_TRUE(WaitUntilSignShows(kCreatedX, kCreatedY));
  const std::optional<KWinWindow> sign = driver_->SignWindow();
  ASSERT_TRUE(sign);
  EXPECT_EQ(sign->window_type, kNormalWindow);
  EXPECT_EQ(sign->layer, kBelowLayer);
  EXPECT_TRUE(sign->skip_taskbar);
  EXPECT_TRUE(sign->on_all_desktops);
  EXPECT_FALSE(sign->active);
}

// What the user does to the desktop around the sign; the sign must still show whole after each.
// A click on the wallpaper raises Plasma's desktop window, which hid a sign stacked in its layer.
struct DesktopAction {
  const char* name;
  std::function<void(PlasmaDriver&)> act;
};

TEST_F(SignOnPlasmaTest, StillShowsAfterWhatTheUserDoesToTheDesktop) {
  const DesktopAction actions[] = {
      {"a click on the wallpaper", [](PlasmaDriver& driver) { ClickAt(driver, 150, 150); }},
      {"a second click on the wallpaper", [](PlasmaDriver& driver) { ClickAt(driver, 1100, 700); }},
      {"Show Desktop turned on and off",
       [](PlasmaDriver& driver) {
         driver.Session().RunScript(
             "callDBus(\"org.kde.KWin\", \"/KWin\", \"org.kde.KWin\", \"showDesktop\", true);\n"
             "callDBus(\"org.kde.KWin\", \"/KWin\", \"org.kde.KWin\", \"showDesktop\", false,\n"
             "         function () { report(\"\"); });\n");
       }},
      {"a second virtual desktop, switched to",
       [](PlasmaDriver& driver) {
         EXPECT_EQ(driver.Session().RunScript("workspace.desktops = 2;\n"
                                              "workspace.currentDesktop = 2;\n"
                                              "report(workspace.currentDesktop);\n"),
                   "2");
       }},
      {"a click on the wallpaper of the second desktop",
       [](PlasmaDriver& driver) { ClickAt(driver, 150, 150); }},
      {"the first virtual desktop, switched back to",
       [](PlasmaDriver& driver) {
         EXPECT_EQ(driver.Session().RunScript("workspace.currentDesktop = 1;\n"
                                              "report(workspace.currentDesktop);\n"),
                   "1");
       }},
  };
  ASSERT_TRUE(driver_->Start());
  ASSERT_TRUE(WaitUntilSignShows(kCreatedX, kCreatedY));
  for (const DesktopAction& action : actions) {
    SCOPED_TRACE(action.name);
    action.act(*driver_);
    driver_->ParkPointer();
    EXPECT_TRUE(WaitUntilSignShows(kCreatedX, kCreatedY)) << "hidden after " << action.name;
  }
}

// A normal window over the sign covers it, whatever the user clicks: the wallpaper (which takes
// the focus from the window) or the part of the sign left uncovered (which must not raise the
// sign over the window).
TEST_F(SignOnPlasmaTest, ANormalWindowOverTheSignKeepsItCovered) {
  ASSERT_TRUE(driver_->Start());
  ASSERT_TRUE(WaitUntilSignShows(kCreatedX, kCreatedY));
  const std::optional<KWinWindow> konsole = StartKonsole("sleep 600");
  ASSERT_TRUE(konsole) << "konsole's window never became active";
  // Over all of the sign but its green band.
  PlaceWindow(konsole->id, kCreatedX + kBandWidth, kCreatedY - 40, kSignSize, kSignSize + 80);
  const auto covered_but_the_band = [&](const harness::Screenshot& shot) {
    return harness::SignPointsShowing(shot, kCreatedX, kCreatedY) == kBandPoints;
  };
  ASSERT_TRUE(WaitForShot(covered_but_the_band)) << "konsole does not cover the sign";
  struct Click {
    const char* where;
    int x, y;
  };
  const Click clicks[] = {{"on the wallpaper", 150, 150},
                          {"on the sign's band", kCreatedX + kPictureX, kCreatedY + kPictureY}};
  for (const Click& click : clicks) {
    ClickAt(*driver_, click.x, click.y);
    driver_->ParkPointer();
    EXPECT_TRUE(WaitForShot(covered_but_the_band))
        << "the sign came over konsole after a click " << click.where;
  }
  const auto over = WindowById(konsole->id);
  const auto sign = driver_->SignWindow();
  ASSERT_TRUE(over && sign);
  EXPECT_EQ(over->layer, kNormalLayer);
  EXPECT_GT(over->stacking_order, sign->stacking_order);
}

// A drag with the left button moves the sign by the pointer's travel; a double-click on its
// picture saves that place in twips (15 a pixel) and ends the program with status 0; the next
// start comes up there.
TEST_F(SignOnPlasmaTest, ADragAndADoubleClickSaveThePlaceAndTheNextStartComesUpThere) {
  constexpr int kDx = 100;
  constexpr int kDy = 50;
  ASSERT_TRUE(driver_->Start());
  ASSERT_TRUE(WaitUntilSignShows(kCreatedX, kCreatedY));
  const int from_x = kCreatedX + kPictureX;
  const int from_y = kCreatedY + kPictureY;
  driver_->MovePointer(from_x, from_y);
  driver_->Press(scenarios::Button::kLeft);
  driver_->MoveInSteps(from_x, from_y, from_x + kDx, from_y + kDy, 10);
  driver_->Release(scenarios::Button::kLeft);
  const int x = kCreatedX + kDx;
  const int y = kCreatedY + kDy;
  ASSERT_TRUE(WaitForSignAt(x, y));
  ASSERT_TRUE(WaitUntilSignShows(x, y));
  driver_->Click(scenarios::Button::kLeft);
  driver_->Click(scenarios::Button::kLeft);
  EXPECT_EQ(driver_->WaitForExit(scenarios::kPatience), std::optional<int>(0)) << driver_->Log();
  EXPECT_EQ(driver_->SettingFile(), std::optional<std::string>("7995\r\n4725\r\n"));

  ASSERT_TRUE(driver_->Start());
  EXPECT_TRUE(WaitForSignAt(x, y));
  EXPECT_TRUE(WaitUntilSignShows(x, y));
}

}  // namespace
}  // namespace plasma_tests
