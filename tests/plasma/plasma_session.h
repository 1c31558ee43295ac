// A private KDE Plasma session for the tests: kwin_wayland on a virtual output with XWayland,
// and plasmashell inside it (the wallpaper, the desktop window and the panel with its task
// manager), as a new user first sees it.
//
// KWin will not run as root, so the session runs as a test user (harness::TestUserSession) with
// its own home, runtime folder and D-Bus session bus. Root may still connect to the user's Wayland
// socket; what needs KWin's trust or the session bus (fake input, screenshots, KWin scripts)
// runs as that user through kwin_probe, which a desktop entry in the user's home names. KWin's
// binary carries the file capability cap_sys_resource, which a sandbox without it in its bounding
// set refuses to run, so the session runs a plain copy.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/process.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/test_user_session.h"

namespace plasma_tests {

// What KWin tells of one window (its scripting API's names).
struct KWinWindow {
  std::string id;              // internalId
  std::string resource_class;  // the application id, or "" for a layer surface
  std::string caption;
  int pid = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int window_type = 0;  // NET::WindowType: 0 normal, 1 desktop, 2 dock, ...
  int layer = 0;        // KWin's stacking layer: 0 desktop, 1 below, 2 normal, 3 dock, 4 above, ...
  int stacking_order = 0;  // higher stands above
  bool skip_taskbar = false;
  bool on_all_desktops = false;
  bool active = false;
  bool minimized = false;
};

class PlasmaSession : public harness::TestUserSession {
 public:
  // Starts the session on a virtual output of width x height pixels and waits until Plasma's
  // desktop and panel stand; throws std::runtime_error with the session's log when they do not.
  explicit PlasmaSession(int width = 1280, int height = 1024);
  // Ends KWin, plasmashell, the session bus and every program started in the session.
  ~PlasmaSession() override;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // WAYLAND_DISPLAY and XDG_RUNTIME_DIR for a Wayland client run by the test itself (as root).
  std::map<std::string, std::string> Environment() const;
  // The command line of `kwin_probe input`, for a FakeInput.
  std::vector<std::string> FakeInputCommand() const;
  // The session's own log: KWin's, plasmashell's and the bus's messages.
  std::string Log() const override;

  // A picture of the whole screen, taken by KWin.
  harness::Screenshot Shot() const override;
  // Runs a KWin script (JavaScript) in which report(text) hands text back; returns the text.
  // Throws std::runtime_error when KWin refuses it or the script fails.
  std::string RunScript(const std::string& body) const;
  // Every window KWin manages, bottom first.
  std::vector<KWinWindow> Windows() const;

 private:
  void Start();
  void Stop();
  void WaitForDesktop();
  harness::CommandResult RunProbe(const std::vector<std::string>& args,
                                  const std::string& input = "") const;

  int width_;
  int height_;
  std::string probe_;
  std::string x_display_;
  std::unique_ptr<harness::Process> kwin_;
};

// The window that `pid` shows, if KWin manages one.
std::optional<KWinWindow> WindowOf(const std::vector<KWinWindow>& windows, int pid);

}  // namespace plasma_tests
