/*
 * Implements the scenarios' desktop driver on a GNOME session. Each query asks the shell for its
 * window list and keeps the windows of the program's process, telling the sign from its message
 * boxes by size alone. Each pointer action goes to the shell's virtual pointer with Clutter's
 * button numbers. MakeDesktopDriver hands out this driver, so the scenarios run against GNOME.
 */
#include "tests/gnome/gnome_driver.h"

#include <sstream>

namespace gnome_tests {
namespace {

// Clutter's button numbers, which the shell's virtual pointer takes.
constexpr harness::ButtonCodes kClutterButtons{1, 2, 3};
// The OK button of the program's message box, above the box's bottom edge.
constexpr int kOkAboveBottom = 14 + 13;

// Any window of the program that is exactly kSignSize square counts as the sign.
bool IsSign(const ShellWindow& window) {
  return window.width == kSignSize && window.height == kSignSize;
}

}  // namespace

GnomeDriver::GnomeDriver() : SessionDriver(std::make_unique<GnomeSession>()) {}

// The last pixel of the bottom-right corner: on a 1024x768 screen, 1023,767.
void GnomeDriver::ParkPointer() { MovePointer(Session().Width() - 1, Session().Height() - 1); }

std::optional<ShellWindow> GnomeDriver::SignWindow() const {
  // A ProgramPid of 0 means no program runs, so the shell is not asked.
  if (ProgramPid() == 0) return std::nullopt;
  for (const ShellWindow& window : WindowsOf(Session().Windows(), ProgramPid())) {
    if (IsSign(window)) return window;
  }
  return std::nullopt;
}

std::vector<ShellWindow> GnomeDriver::MessageBoxes() const {
  std::vector<ShellWindow> boxes;
  if (ProgramPid() == 0) return boxes;
  for (const ShellWindow& window : WindowsOf(Session().Windows(), ProgramPid())) {
    if (!IsSign(window)) boxes.push_back(window);
  }
  return boxes;
}

bool GnomeDriver::ShowsMessageBox() const { return !MessageBoxes().empty(); }

// Lists every window of the session, not only the program's.
std::string GnomeDriver::DescribeWindows() const {
  std::ostringstream list;
  for (const ShellWindow& window : Session().Windows()) {
    list << "  pid " << window.pid << " \"" << window.title << "\" at " << window.x << ","
         << window.y << " " << window.width << "x" << window.height << "\n";
  }
  return list.str();
}

std::optional<scenarios::Rect> GnomeDriver::SignPlace() {
  const auto window = SignWindow();
  // A window the shell lists whose actor is not visible gives no place, the same as no window.
  if (!window || !window->showing) return std::nullopt;
  return scenarios::Rect{window->x, window->y, window->width, window->height};
}

void GnomeDriver::MovePointer(int x, int y) { Session().MovePointer(x, y); }

void GnomeDriver::Press(scenarios::Button button) {
  Session().Button(kClutterButtons.Of(button), true);
}

void GnomeDriver::Release(scenarios::Button button) {
  Session().Button(kClutterButtons.Of(button), false);
}

void GnomeDriver::DoubleClick(scenarios::Button button) {
  Session().Clicks(kClutterButtons.Of(button), 2);
}

void GnomeDriver::DismissMessageBox() {
  // Only the first box is clicked, since the return ends the loop; with no box, nothing happens.
  for (const ShellWindow& box : MessageBoxes()) {
    // A click rather than a key: the shell may not give the box the keyboard.
    MovePointer(box.x + box.width / 2, box.y + box.height - kOkAboveBottom);
    Click(scenarios::Button::kLeft);
    return;
  }
}

}  // namespace gnome_tests

namespace scenarios {

std::unique_ptr<DesktopDriver> MakeDesktopDriver() {
  return std::make_unique<gnome_tests::GnomeDriver>();
}

}  // namespace scenarios
