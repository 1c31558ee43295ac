/*
 * Shared driver steps built from each desktop's own calls: reading setting.dat, polling the sign's
 * place or the paint log until kPatience runs out, stepped pointer moves, clicks and parking the
 * pointer.
 */
#include "tests/scenarios/desktop_driver.h"

#include <fstream>
#include <sstream>
#include <thread>

#include "tests/harness/log_lines.h"

namespace scenarios {

void PrintTo(const Rect& rect, std::ostream* out) {
  *out << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h;
}

std::optional<std::string> DesktopDriver::SettingFile() const {
  std::ifstream in(Folder() / "setting.dat", std::ios::binary);
  // Opened as binary so the CR LF line ends come back unchanged; no file gives nothing rather than
  // an empty string.
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::optional<Rect> DesktopDriver::WaitForSignAt(int x, int y) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  std::optional<Rect> place = SignPlace();
  // Stops on a match or past the deadline; the last place seen is returned either way, so the
  // caller must compare it.
  while (!place || place->x != x || place->y != y) {
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    place = SignPlace();
  }
  return place;
}

void DesktopDriver::MoveInSteps(int from_x, int from_y, int to_x, int to_y, int steps) {
  for (int step = 1; step <= steps; ++step) {
    // Integer division lands the last step exactly on to: from 0 to 10 in 3 steps gives 3, 6, 10.
    MovePointer(from_x + (to_x - from_x) * step / steps, from_y + (to_y - from_y) * step / steps);
  }
}

void DesktopDriver::Click(Button button) {
  Press(button);
  Release(button);
}

void DesktopDriver::DoubleClick(Button button) {
  Click(button);
  Click(button);
}

void DesktopDriver::ParkPointer() {
  const harness::Screenshot shot = Shot();
  // The screen's size comes from a fresh screenshot.
  MovePointer(shot.Width() - 1, shot.Height() - 1);
}

int DesktopDriver::CountLog(const std::string& prefix) const {
  return harness::CountLinesStartingWith(Log(), prefix);
}

bool DesktopDriver::WaitForLog(const std::string& prefix, int count) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (CountLog(prefix) < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace scenarios
