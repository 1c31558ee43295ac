#include "tests/gnome/gnome_driver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace gnome_tests {
namespace {

using Clock = std::chrono::steady_clock;

// Clutter's button numbers, which the shell's virtual pointer takes.
constexpr unsigned kLeftButton = 1;
constexpr unsigned kMiddleButton = 2;
constexpr unsigned kRightButton = 3;
// The OK button of the program's message box, above the box's bottom edge.
constexpr int kOkAboveBottom = 14 + 13;

unsigned CodeOf(scenarios::Button button) {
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

bool IsSign(const ShellWindow& window) {
  return window.width == kSignSize && window.height == kSignSize;
}

}  // namespace

GnomeDriver::GnomeDriver() : session_(std::make_unique<GnomeSession>()) {
  // The program runs as the session's user and writes its setting file here.
  chmod(folder_.Path().c_str(), 0755);
  chown(folder_.Path().c_str(), session_->UserId(), session_->GroupId());
}

GnomeDriver::~GnomeDriver() {
  program_.reset();
  session_.reset();
}

void GnomeDriver::ParkPointer() { MovePointer(session_->Width() - 1, session_->Height() - 1); }

bool GnomeDriver::Start(const std::optional<std::string>& setting_dat) {
  const std::filesystem::path program = folder_ / "orvanta";
  if (!std::filesystem::exists(program)) folder_.CopyIn(ORVANTA_PROGRAM);
  if (setting_dat) {
    std::ofstream setting(folder_ / "setting.dat", std::ios::binary);
    setting << *setting_dat;
  }
  // The program runs as the session's user, and what the test put in its folder is that user's
  // own: a file of another user's there is one the program must not change.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.Path())) {
    lchown(entry.path().c_str(), session_->UserId(), session_->GroupId());
  }
  ParkPointer();
  harness::SpawnOptions options;
  // The program picks its view itself, with both a Wayland and an X display at hand, as in a
  // GNOME session.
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
      std::cerr << "the shell shows no window of the sign\n";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

int GnomeDriver::ProgramPid() const { return program_ ? program_->Pid() : 0; }

std::optional<ShellWindow> GnomeDriver::SignWindow() const {
  if (!program_) return std::nullopt;
  for (const ShellWindow& window : WindowsOf(session_->Windows(), program_->Pid())) {
    if (IsSign(window)) return window;
  }
  return std::nullopt;
}

std::optional<scenarios::Rect> GnomeDriver::SignPlace() {
  const auto window = SignWindow();
  if (!window || !window->showing) return std::nullopt;
  return scenarios::Rect{window->x, window->y, window->width, window->height};
}

void GnomeDriver::MovePointer(int x, int y) { session_->MovePointer(x, y); }

void GnomeDriver::Press(scenarios::Button button) { session_->Button(CodeOf(button), true); }

void GnomeDriver::Release(scenarios::Button button) { session_->Button(CodeOf(button), false); }

void GnomeDriver::DoubleClick(scenarios::Button button) { session_->Clicks(CodeOf(button), 2); }

harness::Screenshot GnomeDriver::Shot() {
  harness::Screenshot shot = session_->Shot();
  shot.Save(folder_ / "last-shot.ppm");
  return shot;
}

bool GnomeDriver::WaitForMessageBox() {
  const auto deadline = Clock::now() + scenarios::kPatience;
  while (Clock::now() < deadline) {
    if (program_) {
      for (const ShellWindow& window : WindowsOf(session_->Windows(), program_->Pid())) {
        if (!IsSign(window)) return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::cerr << "no message box; the program's status: "
            << (program_ ? program_->WaitFor(std::chrono::milliseconds(0)).value_or(-1) : -2)
            << "; the shell's windows:\n";
  for (const ShellWindow& window : session_->Windows()) {
    std::cerr << "  pid " << window.pid << " \"" << window.title << "\" at " << window.x << ","
              << window.y << " " << window.width << "x" << window.height << "\n";
  }
  return false;
}

void GnomeDriver::DismissMessageBox() {
  if (!program_) return;
  for (const ShellWindow& box : WindowsOf(session_->Windows(), program_->Pid())) {
    if (IsSign(box)) continue;
    // A click rather than a key: the shell may not give the box the keyboard.
    MovePointer(box.x + box.width / 2, box.y + box.height - kOkAboveBottom);
    Click(scenarios::Button::kLeft);
    return;
  }
}

std::string GnomeDriver::Log() const {
  std::ifstream in(folder_ / "stderr.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<int> GnomeDriver::WaitForExit(std::chrono::milliseconds limit) {
  if (!program_) return std::nullopt;
  return program_->WaitFor(limit);
}

void GnomeDriver::KeepEvidence() {
  folder_.Keep();
  std::cerr << "test files kept in " << folder_.Path() << "\nthe sign's log:\n"
            << Log() << "\nthe GNOME session's log:\n"
            << session_->Log() << "\n";
}

}  // namespace gnome_tests

namespace scenarios {

std::unique_ptr<DesktopDriver> MakeDesktopDriver() {
  return std::make_unique<gnome_tests::GnomeDriver>();
}

}  // namespace scenarios
