// A private GNOME Shell session for the tests: gnome-shell on a headless virtual monitor, with
// XWayland, as a new user first sees it (the top bar, no overview).
//
// The shell runs as a test user (harness::TestUserSession) with its own home, runtime folder,
// session bus and a second private bus in place of the system bus, without which the shell stops
// while it looks for the login manager. GNOME Shell 43 opens its Eval and Screenshot D-Bus methods
// only in its unsafe mode, which a small extension in the user's home turns on; everything the
// tests ask of the shell (its window list, workspaces, the pointer, pictures of the screen) goes
// through those two, run as that user with gdbus.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/process.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/test_user_session.h"

namespace gnome_tests {

// What the shell tells of one window (MetaWindow's names).
struct ShellWindow {
  int pid = 0;
  std::string title;
  int x = 0;  // the frame's place and size
  int y = 0;
  int width = 0;
  int height = 0;
  int window_type = 0;  // MetaWindowType: 0 normal, 1 desktop, 2 dock, ...
  bool x11 = false;     // an X11 client's (through XWayland), not a Wayland client's
  int layer = 0;        // MetaStackLayer: 0 desktop, 1 bottom, 2 normal, 4 top and docks, ...
  int stacking = 0;     // place in the stack, higher stands above
  int workspace = -1;   // its workspace's index, -1 when on all of them
  bool skip_taskbar = false;
  bool on_all_workspaces = false;
  bool has_focus = false;
  bool in_tab_list = false;  // what Alt+Tab offers on the active workspace
  bool showing = false;      // shown on the screen now
};

class GnomeSession : public harness::TestUserSession {
 public:
  // Starts the session on a virtual monitor of width x height pixels and waits until the shell
  // has started up and XWayland serves; throws std::runtime_error with the session's log when
  // they do not.
  explicit GnomeSession(int width = 1280, int height = 1024);
  // Ends the shell, XWayland, both buses and every program started in the session.
  ~GnomeSession() override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The shell's own log and the buses'.
  std::string Log() const override;

  // Runs JavaScript in the shell and hands back the JSON of its value (a string's without its
  // quotes). Throws std::runtime_error when the shell refuses it or the script fails.
  std::string Eval(const std::string& script) const;
  // A picture of the whole screen, taken by the shell, without the pointer.
  harness::Screenshot Shot() const override;
  // Every window the shell manages, bottom of the stack first.
  std::vector<ShellWindow> Windows() const;

  // The pointer of the shell's own seat, which XWayland's clients follow, moved and pressed
  // through a virtual device of the shell. Buttons are Clutter's: 1 left, 2 middle, 3 right.
  void MovePointer(int x, int y) const;
  void Button(unsigned code, bool pressed) const;
  // `count` clicks of the button where the pointer stands, sent in one go.
  void Clicks(unsigned code, int count) const;

 private:
  void Start();
  void Stop();
  void WaitForShell();

  int width_;
  int height_;
  std::unique_ptr<harness::Process> shell_;
};

// The windows that `pid` shows.
std::vector<ShellWindow> WindowsOf(const std::vector<ShellWindow>& windows, int pid);

}  // namespace gnome_tests
