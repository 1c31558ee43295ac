#include "tests/plasma/plasma_driver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace plasma_tests {
namespace {

using Clock = std::chrono::steady_clock;

std::uint32_t CodeOf(scenarios::Button button) {
  switch (button) {
    case scenarios::Button::kLeft:
      return kLeftButton;
    case scenarios::Button::kMiddle:
      return kMiddleButton;
    case scenarios::Button::kRight:
      return kRightButton;
  }
  return kLeftButton;
}

// A window of the program other than the sign: its message box.
bool IsMessageBox(const KWinWindow& window) { return !IsSign(window); }

}  // namespace

bool IsSign(const KWinWindow& window) {
  return window.width == kSignSize && window.height == kSignSize;
}

PlasmaDriver::PlasmaDriver()
    : session_(std::make_unique<PlasmaSession>()),
      input_(std::make_unique<FakeInput>(session_->FakeInputCommand())) {
  // The program runs as the session's user and writes its setting file here.
  chmod(folder_.Path().c_str(), 0755);
  chown(folder_.Path().c_str(), session_->UserId(), session_->GroupId());
}

PlasmaDriver::~PlasmaDriver() {
  program_.reset();
  input_.reset();
  session_.reset();
}

void PlasmaDriver::ParkPointer() { MovePointer(session_->Width() - 1, 0); }

bool PlasmaDriver::Start(const std::optional<std::string>& setting_dat) {
  const std::filesystem::path program = folder_ / "orvanta";
  if (!std::filesystem::exists(program)) folder_.CopyIn(ORVANTA_PROGRAM);
  if (setting_dat) {
    std::ofstream setting(folder_ / "setting.dat", std::ios::binary);
    setting << *setting_dat;
    setting.close();
    chown((folder_ / "setting.dat").c_str(), session_->UserId(), session_->GroupId());
  }
  ParkPointer();
  harness::SpawnOptions options;
  // The program picks its view itself, with both a Wayland and an X display at hand, as in a
  // Plasma session.
  options.argv = session_->AsUser({"ORVANTA_PAINT_LOG=1", program.string()});
  options.working_dir = folder_.Path().string();
  options.stderr_path = (folder_ / "stderr.log").string();
  program_ = std::make_unique<harness::Process>(options);
  if (!WaitForLog("first-paint")) {
    std::cerr << "the sign was never painted; its log:\n" << Log() << "\n";
    return false;
  }
  const auto deadline = Clock::now() + scenarios::kPatience;
  while (!SignWindow()) {
    if (Clock::now() > deadline) {
      std::cerr << "KWin shows no window of the sign\n";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

int PlasmaDriver::ProgramPid() const { return program_ ? program_->Pid() : 0; }

std::optional<KWinWindow> PlasmaDriver::SignWindow() const {
  if (!program_) return std::nullopt;
  for (const KWinWindow& window : session_->Windows()) {
    if (window.pid == program_->Pid() && IsSign(window)) return window;
  }
  return std::nullopt;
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
  input_->Press(CodeOf(button));
  ++buttons_held_;
}

void PlasmaDriver::Release(scenarios::Button button) {
  input_->Release(CodeOf(button));
  if (buttons_held_ > 0) --buttons_held_;
}

// KDE's own default; a new user's kdeglobals names none.
std::chrono::milliseconds PlasmaDriver::DoubleClickTime() const {
  return std::chrono::milliseconds(400);
}

harness::Screenshot PlasmaDriver::Shot() {
  harness::Screenshot shot = session_->Shot();
  shot.Save(folder_ / "last-shot.ppm");
  return shot;
}

bool PlasmaDriver::WaitForMessageBox() {
  const auto deadline = Clock::now() + scenarios::kPatience;
  while (Clock::now() < deadline) {
    for (const KWinWindow& window : session_->Windows()) {
      if (program_ && window.pid == program_->Pid() && IsMessageBox(window)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

void PlasmaDriver::DismissMessageBox() {
  // The box has the keyboard; Enter presses its OK button.
  input_->TypeKey(kEnterKey);
}

std::string PlasmaDriver::Log() const {
  std::ifstream in(folder_ / "stderr.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<int> PlasmaDriver::WaitForExit(std::chrono::milliseconds limit) {
  if (!program_) return std::nullopt;
  return program_->WaitFor(limit);
}

void PlasmaDriver::KeepEvidence() {
  folder_.Keep();
  std::cerr << "test files kept in " << folder_.Path() << "\nthe sign's log:\n"
            << Log() << "\nthe Plasma session's log:\n"
            << session_->Log() << "\n";
}

}  // namespace plasma_tests

namespace scenarios {

std::unique_ptr<DesktopDriver> MakeDesktopDriver() {
  return std::make_unique<plasma_tests::PlasmaDriver>();
}

}  // namespace scenarios
