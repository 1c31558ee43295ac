// A private Xvfb with one program on it, run from a copy in a fresh folder (the program keeps
// its setting file beside itself). The X11 and wine tests use it through DesktopTest, and the
// scenario drivers for those desktops own one.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/harness/process.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/temp_dir.h"
#include "tests/harness/x_desktop.h"
#include "tests/harness/xvfb_server.h"

namespace harness {

// Generous, since a loaded machine may be slow; no check depends on the time taken.
constexpr std::chrono::seconds kPatience(20);

class XSession {
 public:
  // The screen's size in pixels. The pointer is put in the screen's corner.
  explicit XSession(int width = 1280, int height = 1024);

  // Starts the program (copied into the folder), with the paint log on, and waits until its
  // window has been painted once. Returns the window, or 0 with the reason in Failure().
  // `launcher` goes before the program's path, e.g. to run it as another user.
  WindowId Start(const std::string& program, int dpi = 0,
                 const std::vector<std::string>& launcher = {});
  const std::string& Failure() const { return failure_; }

  // Waits until the program's stderr holds `count` lines that start with `prefix`.
  bool WaitForLog(const std::string& prefix, int count = 1);
  int CountLog(const std::string& prefix) const;
  std::string Log() const;

  // The bytes of a file in the folder, such as the setting file that the program saved beside
  // itself; empty when there is none.
  std::string FileBytes(const std::filesystem::path& name) const;

  // Waits until the window stands at x, y; returns where it stands then (moves reach the X
  // server a little after the program makes them).
  WindowGeometry WaitForPlace(WindowId window, int x, int y);

  // A screenshot, also saved in the folder for a look when a check fails.
  Screenshot Shot();

  // Plain members, as the tests built on the session reach into each of them.
  XvfbServer server_;
  XDesktop desktop_;
  TempDir folder_;
  // The folder within folder_ that Start copies the program into; empty: folder_ itself.
  std::string program_subfolder_;
  std::unique_ptr<Process> program_;

 private:
  std::string failure_;
};

}  // namespace harness
