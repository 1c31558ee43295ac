/*
 * Runs the program on a private sway and finds it in screenshots. The constructor builds sway at
 * the screen size times `scale`, then a seat on sway's environment; members are built in
 * declaration order, so sway comes first. Start copies the program into a fresh folder, starts it
 * with the Wayland view, and waits for a "first-paint" line in its stderr. Shot grabs the desktop
 * with grim. Shown boxes every pixel unlike the top-left one, and SignCorner and WaitForCorner
 * poll that box's top-left corner.
 */
#include "tests/wayland/sway_sign.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace wayland_tests {

// sway's pixels are scaled, but the seat moves in logical pixels.
SwaySign::SwaySign(int scale)
    : sway_(kScreenWidth * scale, kScreenHeight * scale, scale),
      seat_(sway_.Environment(), kScreenWidth, kScreenHeight) {
  // A sign that comes up under the pointer gets a mouse move, which sets off the label bounce.
  ParkPointer();
}

void SwaySign::ParkPointer() { seat_.MoveTo(kScreenWidth - 1, kScreenHeight - 1); }

bool SwaySign::Start() {
  // Cleared so a second Start does not report an earlier reason.
  failure_.clear();
  harness::SpawnOptions options;
  options.argv = {folder_.CopyIn(ORVANTA_PROGRAM).string()};
  options.env = sway_.Environment();
  options.env["ORVANTA_VIEW"] = "wayland";
  // WaitForLog counts lines such as "first-paint" and "paint part" in stderr.log.
  options.env["ORVANTA_PAINT_LOG"] = "1";
  options.working_dir = folder_.Path().string();
  options.stderr_path = (folder_ / "stderr.log").string();
  program_ = std::make_unique<harness::Process>(options);
  if (!WaitForLog("first-paint")) {
    failure_ = "the sign was never painted";
    return false;
  }
  return true;
}

std::string SwaySign::Log() const {
  std::ifstream in(folder_ / "stderr.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Rereads the whole log each call and counts lines that begin with `prefix`.
int SwaySign::CountLog(const std::string& prefix) const {
  std::istringstream lines(Log());
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

bool SwaySign::WaitForLog(const std::string& prefix, int count) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // Polls every 20 ms until at least `count` lines match, or returns false once kPatience has
  // passed.
  while (CountLog(prefix) < count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

harness::Screenshot SwaySign::Shot() {
  const harness::CommandResult grim =
      harness::RunCommand({"grim", "-t", "ppm", "-"}, sway_.Environment());
  if (grim.status != 0) throw std::runtime_error("grim failed: " + grim.err);
  harness::Screenshot shot = harness::Screenshot::FromPpm(grim.out);
  // Overwritten by each shot, so the folder keeps only the latest one.
  shot.Save(folder_ / "last-shot.ppm");
  return shot;
}

std::optional<ShownBox> SwaySign::Shown(const harness::Screenshot& shot,
                                        const std::optional<ShownBox>& left_out) {
  // The desktop's ground is one colour, and the corner of the screen is never under the sign.
  const harness::Rgb ground = shot.At(0, 0);
  const auto aside = [&](int x, int y) {
    return left_out && x >= left_out->left && x <= left_out->right && y >= left_out->top &&
           y <= left_out->bottom;
  };
  // The box starts inverted, so the first differing pixel sets all four sides. If none differs,
  // right stays below left and nothing is returned.
  ShownBox box{shot.Width(), shot.Height(), -1, -1};
  // The loops stop kParkingSize short of the right and bottom edges, so whole strips are skipped,
  // not just the corner square. On 1024x768, columns 976 to 1023 and rows 720 to 767 are never
  // looked at.
  for (int y = 0; y < shot.Height() - kParkingSize; ++y) {
    for (int x = 0; x < shot.Width() - kParkingSize; ++x) {
      if (shot.At(x, y) == ground || aside(x, y)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
  }
  if (box.right < box.left) return std::nullopt;
  return box;
}

std::optional<std::pair<int, int>> SwaySign::SignCorner() {
  const std::optional<ShownBox> shown = Shown(Shot());
  if (!shown) return std::nullopt;
  return std::make_pair(shown->left, shown->top);
}

std::optional<std::pair<int, int>> SwaySign::WaitForCorner(int x, int y) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    const auto corner = SignCorner();
    // On timeout it returns whatever corner is seen, or nothing. Callers compare the result with
    // (x, y), so a failure shows where the sign actually stands.
    if (corner == std::make_pair(x, y) || std::chrono::steady_clock::now() > deadline) {
      return corner;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace wayland_tests
