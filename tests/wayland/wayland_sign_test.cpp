#include "tests/wayland/wayland_sign_test.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace wayland_tests {

WaylandSignTest::WaylandSignTest(int scale)
    : sway_(kScreenWidth * scale, kScreenHeight * scale, scale),
      seat_(sway_.Environment(), kScreenWidth, kScreenHeight) {
  // A sign that comes up under the pointer gets a mouse move, which sets off the label bounce.
  ParkPointer();
}

void WaylandSignTest::TearDown() {
  if (HasFailure()) {
    folder_.Keep();
    std::cerr << "test files kept in " << folder_.Path() << "\nsway's log:\n"
              << sway_.Log() << "\n";
  }
}

void WaylandSignTest::ParkPointer() { seat_.MoveTo(kScreenWidth - 1, kScreenHeight - 1); }

bool WaylandSignTest::Start() {
  harness::SpawnOptions options;
  options.argv = {folder_.CopyIn(ORVANTA_PROGRAM).string()};
  options.env = sway_.Environment();
  options.env["ORVANTA_VIEW"] = "wayland";
  options.env["ORVANTA_PAINT_LOG"] = "1";
  options.working_dir = folder_.Path().string();
  options.stderr_path = (folder_ / "stderr.log").string();
  program_ = std::make_unique<harness::Process>(options);
  if (!WaitForLog("first-paint")) {
    ADD_FAILURE() << "the sign was never painted; stderr:\n" << Log();
    return false;
  }
  return true;
}

std::string WaylandSignTest::Log() const {
  std::ifstream in(folder_ / "stderr.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int WaylandSignTest::CountLog(const std::string& prefix) const {
  std::istringstream lines(Log());
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

bool WaylandSignTest::WaitForLog(const std::string& prefix, int count) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (CountLog(prefix) < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

harness::Screenshot WaylandSignTest::Shot() {
  const harness::CommandResult grim =
      harness::RunCommand({"grim", "-t", "ppm", "-"}, sway_.Environment());
  if (grim.status != 0) throw std::runtime_error("grim failed: " + grim.err);
  harness::Screenshot shot = harness::Screenshot::FromPpm(grim.out);
  shot.Save(folder_ / "last-shot.ppm");
  return shot;
}

std::optional<std::pair<int, int>> WaylandSignTest::SignCorner() {
  const harness::Screenshot shot = Shot();
  // The desktop's ground is one colour, and the corner of the screen is never under the sign.
  // The compositor draws the pointer into the picture, so its parking corner is left out.
  const harness::Rgb ground = shot.At(0, 0);
  int left = shot.Width();
  int top = shot.Height();
  for (int y = 0; y < shot.Height() - kParkingSize; ++y) {
    for (int x = 0; x < shot.Width() - kParkingSize; ++x) {
      if (shot.At(x, y) == ground) continue;
      left = std::min(left, x);
      top = std::min(top, y);
    }
  }
  if (left == shot.Width()) return std::nullopt;
  return std::make_pair(left, top);
}

std::optional<std::pair<int, int>> WaylandSignTest::WaitForCorner(int x, int y) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    const auto corner = SignCorner();
    if (corner == std::make_pair(x, y) || std::chrono::steady_clock::now() > deadline) {
      return corner;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace wayland_tests
