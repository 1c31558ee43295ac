#include "tests/scenarios/x_display_driver.h"

#include <fstream>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace scenarios {
namespace {

// As xdotool numbers the buttons.
std::string XButton(Button button) {
  switch (button) {
    case Button::kLeft:
      return "1";
    case Button::kMiddle:
      return "2";
    case Button::kRight:
      return "3";
  }
  return "1";
}

// The box's OK button: its middle lies this far above the box's bottom edge.
constexpr int kOkAboveBottom = 14 + 13;

}  // namespace

bool XDisplayDriver::StartProgram(const std::filesystem::path& program,
                                  const std::vector<std::string>& launcher,
                                  const std::optional<std::string>& setting_dat) {
  if (setting_dat) std::ofstream(Folder() / "setting.dat", std::ios::binary) << *setting_dat;
  ParkPointer();
  sign_ = session_.Start(program.string(), 0, launcher);
  box_ = 0;
  if (sign_ == 0) Note(session_.Failure());
  return sign_ != 0;
}

std::optional<Rect> XDisplayDriver::SignPlace() {
  if (sign_ == 0) return std::nullopt;
  try {
    const harness::WindowGeometry g = session_.desktop_.Geometry(sign_);
    if (!g.viewable) return std::nullopt;
    return Rect{g.x, g.y, g.width, g.height};
  } catch (const std::runtime_error&) {
    return std::nullopt;  // the window is gone
  }
}

void XDisplayDriver::MovePointer(int x, int y) { session_.desktop_.MovePointer(x, y); }

void XDisplayDriver::Press(Button button) {
  session_.desktop_.Tool({"xdotool", "mousedown", XButton(button)});
}

void XDisplayDriver::Release(Button button) {
  session_.desktop_.Tool({"xdotool", "mouseup", XButton(button)});
}

void XDisplayDriver::DoubleClick(Button button) {
  // One xdotool run: two runs may lie further apart than the double-click time on a loaded
  // machine.
  session_.desktop_.Tool({"xdotool", "click", "--repeat", "2", "--delay", "60", XButton(button)});
}

bool XDisplayDriver::WaitForMessageBox() {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    for (const harness::WindowId window :
         session_.desktop_.WindowsOfProcess(session_.program_->Pid())) {
      if (window == sign_) continue;
      try {
        if (session_.desktop_.Name(window) == "Orvanta") {
          box_ = window;
          return true;
        }
      } catch (const std::runtime_error&) {
        // gone meanwhile
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Note("no window titled \"Orvanta\" besides the sign came up");
  return false;
}

void XDisplayDriver::DismissMessageBox() {
  if (box_ == 0) throw std::logic_error("DismissMessageBox: no box was seen");
  const harness::WindowGeometry b = session_.desktop_.Geometry(box_);
  // A click rather than a key: keys need the input focus, which nothing gives without a window
  // manager.
  session_.desktop_.Click(b.x + b.width / 2, b.y + b.height - kOkAboveBottom);
}

std::optional<int> XDisplayDriver::WaitForExit(std::chrono::milliseconds limit) {
  if (!session_.program_) return std::nullopt;
  return session_.program_->WaitFor(limit);
}

void XDisplayDriver::KeepEvidence() {
  session_.folder_.Keep();
  std::cerr << Name() << ": the program's folder, its log and the last screenshot are kept in "
            << session_.folder_.Path() << "\n";
}

}  // namespace scenarios
