// A private headless sway for the Wayland view's tests, with no XWayland and no input devices.
// sway will not run as root, so a root test starts it as an ordinary test user (made if
// missing) with its own runtime folder; root may connect to that user's socket all the same.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/harness/process.h"
#include "tests/harness/temp_dir.h"

namespace wayland_tests {

class SwaySession {
 public:
  // Starts sway with one output of width x height pixels at `scale`; throws std::runtime_error
  // when it does not come up.
  explicit SwaySession(int width = 1024, int height = 768, int scale = 1);
  ~SwaySession();
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  // WAYLAND_DISPLAY and XDG_RUNTIME_DIR for a client of this sway, and no X display.
  std::map<std::string, std::string> Environment() const;
  std::string Log() const;
  // Runs `swaymsg` with these arguments on this sway's IPC socket; throws std::runtime_error
  // when sway refuses the command.
  void Command(const std::vector<std::string>& args) const;
  // Presses and releases the key named `keysym` (XKB's name, "Return") on a virtual keyboard
  // that `wtype` adds to the seat, with a keymap of its own; throws std::runtime_error when that
  // fails. The seat has no keyboard before.
  void TypeKey(const std::string& keysym) const;
  // Ends sway at once, as a crash of the compositor would.
  void Kill() { sway_->Kill(); }

 private:
  harness::TempDir folder_;  // config and log
  std::string runtime_dir_;
  std::string socket_;
  std::unique_ptr<harness::Process> sway_;
};

}  // namespace wayland_tests
