#include "tests/harness/x_session.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "tests/harness/log_lines.h"

namespace harness {

XSession::XSession(int width, int height) : server_(width, height), desktop_(server_.Display()) {
  // The pointer starts in the middle of the screen, over the sign: a window that comes up
  // under it gets a mouse move, which sets off the label bounce. Keep it out of the way.
  desktop_.MovePointer(0, 0);
}

WindowId XSession::Start(const std::string& program, int dpi,
                         const std::vector<std::string>& launcher) {
  failure_.clear();
  if (dpi > 0) server_.SetXftDpi(dpi);
  SpawnOptions options;
  options.argv = launcher;
  if (program_subfolder_.empty()) {
    options.argv.push_back(folder_.CopyIn(program).string());
  } else {
    const std::filesystem::path copy =
        folder_ / program_subfolder_ / std::filesystem::path(program).filename();
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(program, copy, std::filesystem::copy_options::overwrite_existing);
    options.argv.push_back(copy.string());
  }
  // The display the test drives: the Xvfb, or a server that a test started on it; the X11
  // view there even when the tests run inside a Wayland session.
  options.env = {{"DISPLAY", desktop_.Display()}};
  options.env["WAYLAND_DISPLAY"] = "";
  options.env["ORVANTA_PAINT_LOG"] = "1";
  options.working_dir = folder_.Path().string();
  options.stderr_path = (folder_ / "stderr.log").string();
  program_ = std::make_unique<Process>(options);

  const std::vector<WindowId> windows = desktop_.WaitForWindows(program_->Pid(), 1, kPatience);
  if (windows.empty()) {
    failure_ = "no window came up";
    return 0;
  }
  if (!WaitForLog("first-paint")) {
    failure_ = "the window was never painted";
    return 0;
  }
  return windows.front();
}

std::string XSession::Log() const {
  std::ifstream in(folder_ / "stderr.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string XSession::FileBytes(const std::filesystem::path& name) const {
  std::ifstream in(folder_.Path() / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int XSession::CountLog(const std::string& prefix) const {
  return CountLinesStartingWith(Log(), prefix);
}

bool XSession::WaitForLog(const std::string& prefix, int count) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (CountLog(prefix) < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

WindowGeometry XSession::WaitForPlace(WindowId window, int x, int y) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  WindowGeometry g = desktop_.Geometry(window);
  while ((g.x != x || g.y != y) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    g = desktop_.Geometry(window);
  }
  return g;
}

Screenshot XSession::Shot() {
  Screenshot shot = desktop_.TakeScreenshot();
  shot.Save(folder_ / "screen.ppm");
  return shot;
}

}  // namespace harness
