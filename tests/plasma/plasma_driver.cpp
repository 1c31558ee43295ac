#include "tests/plasma/plasma_driver.h"

#include <sstream>

namespace plasma_tests {
namespace {

// The Linux input codes that KWin's fake input takes.
constexpr harness::ButtonCodes kInputButtons{kLeftButton, kMiddleButton, kRightButton};

}  // namespace

bool IsSign(const KWinWindow& window) {
  return window.width == kSignSize && window.height == kSignSize;
}

PlasmaDriver::PlasmaDriver()
    : SessionDriver(std::make_unique<PlasmaSession>()),
      input_(std::make_unique<FakeInput>(Session().FakeInputCommand())) {}

void PlasmaDriver::ParkPointer() { MovePointer(Session().Width() - 1, 0); }

std::optional<KWinWindow> PlasmaDriver::SignWindow() const {
  const int pid = ProgramPid();
  if (pid == 0) return std::nullopt;
  for (const KWinWindow& window : Session().Windows()) {
    if (window.pid == pid && IsSign(window)) return window;
  }
  return std::nullopt;
}

// A window of the program other than the sign: its message box.
bool PlasmaDriver::ShowsMessageBox() const {
  for (const KWinWindow& window : Session().Windows()) {
    if (window.pid == ProgramPid() && !IsSign(window)) return true;
  }
  return false;
}

std::string PlasmaDriver::DescribeWindows() const {
  std::ostringstream list;
  for (const KWinWindow& window : Session().Windows()) {
    list << "  pid " << window.pid << " " << window.resource_class << " \"" << window.caption
         << "\" at " << window.x << "," << window.y << " " << window.width << "x" << window.height
         << "\n";
  }
  return list.str();
}

std::optional<scenarios::Rect> PlasmaDriver::SignPlace() {
  const auto window = SignWindow();
  if (!window || window->minimized) return std::nullopt;
  return scenarios::Rect{window->x, window->y, window->width, window->height};
}

// KWin tells clients of the relative motion only of a relative move (a mouse's), not of an
// absolute one (a tablet's), and the sign is dragged by relative motion. So while a button is
// held the pointer moves as a mouse moves it, from where it stands; otherwise it is put exactly
// in place, which also undoes any clamping at the screen's edges.
void PlasmaDriver::MovePointer(int x, int y) {
  if (buttons_held_ > 0) {
    input_->MoveBy(x - pointer_x_, y - pointer_y_);
  } else {
    input_->MoveTo(x, y);
  }
  pointer_x_ = x;
  pointer_y_ = y;
}

void PlasmaDriver::Press(scenarios::Button button) {
  input_->Press(kInputButtons.Of(button));
  ++buttons_held_;
}

void PlasmaDriver::Release(scenarios::Button button) {
  input_->Release(kInputButtons.Of(button));
  if (buttons_held_ > 0) --buttons_held_;
}

// KDE's own default; a new user's kdeglobals names none.
std::chrono::milliseconds PlasmaDriver::DoubleClickTime() const {
  return std::chrono::milliseconds(400);
}

void PlasmaDriver::DismissMessageBox() {
  // The box has the keyboard; Enter presses its OK button.
  input_->TypeKey(kEnterKey);
}

}  // namespace plasma_tests

namespace scenarios {

std::unique_ptr<DesktopDriver> MakeDesktopDriver() {
  return std::make_unique<plasma_tests::PlasmaDriver>();
}

}  // namespace scenarios
