/*
 * Runs a KDE Plasma session for a test user: a virtual KWin Wayland compositor with XWayland, a
 * wrapper that starts plasmashell, and a probe program that KWin allows to take screenshots and
 * use fake input. The constructor sets the session's variables and then calls Start, which writes
 * the files and launches KWin. WaitForDesktop then blocks until the socket, a desktop window and a
 * panel show, and records XWayland's display. The window list, screenshots and scripts all go
 * through the probe, run as the session's user. Windows runs a KWin script and parses its
 * tab-separated output into KWinWindow values, and Stop ends KWin gently before ending whatever is
 * left.
 */
#include "tests/plasma/plasma_session.h"

#include <sstream>
#include <stdexcept>

namespace plasma_tests {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTestUser = "orvanta-plasma";
constexpr const char* kSocket = "wayland-0";

// The display that KWin's XWayland serves (its first argument that starts with a colon), or ""
// when it has none.
std::string XWaylandDisplay(pid_t kwin) {
  std::string display;
  // Only direct children of KWin are checked, matched by the file name of their first cmdline
  // field. If no child matches, the result stays empty.
  for (const pid_t pid : harness::RunningProcesses()) {
    if (harness::ParentOf(pid) != kwin) continue;
    std::istringstream arguments(harness::ReadText("/proc/" + std::to_string(pid) + "/cmdline"));
    std::string argument;
    // /proc cmdline fields are separated by NUL bytes, so each getline yields one argument.
    std::getline(arguments, argument, '\0');
    if (fs::path(argument).filename() != "Xwayland") continue;
    while (std::getline(arguments, argument, '\0')) {
      // rfind with position 0 is a starts-with test: ":1" matches and "-listen" does not. When
      // several arguments match, the last one wins.
      if (argument.rfind(':', 0) == 0) display = argument;
    }
  }
  return display;
}

// The session's settings, in the new user's home: no screen locker (the session would lock
// itself after five idle minutes, and a locked screen takes no screenshots).
void WriteSettings(const fs::path& home) {
  harness::WriteFile(home / ".config/kscreenlockerrc",
                     "[Daemon]\nAutolock=false\nLockOnResume=false\n");
}

// KWin's window list as tab-separated lines, bottom of the stack first.
constexpr const char* kWindowListScript = R"(
var windows = workspace.clientList().slice();
windows.sort(function (a, b) { return a.stackingOrder - b.stackingOrder; });
var lines = [];
for (var i = 0; i < windows.length; ++i) {
  var w = windows[i];
  lines.push([w.internalId, w.resourceClass, String(w.caption).replace(/[\t\n]/g, " "), w.pid,
              w.x, w.y, w.width, w.height, w.windowType, w.layer, w.stackingOrder,
              w.skipTaskbar ? 1 : 0, w.onAllDesktops ? 1 : 0, w.active ? 1 : 0,
              w.minimized ? 1 : 0].join("\t"));
}
report(lines.join("\n"));
)";

std::vector<KWinWindow> ParseWindows(const std::string& text) {
  std::vector<KWinWindow> windows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Blank lines are skipped, so an empty report gives an empty vector.
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, '\t')) fields.push_back(cell);
    // The script replaces tabs and newlines in captions, so each window is one line of exactly the
    // 15 values it joins.
    if (fields.size() != 15) throw std::runtime_error("KWin's window list has a bad line: " + line);
    KWinWindow window;
    window.id = fields[0];
    window.resource_class = fields[1];
    window.caption = fields[2];
    const auto number = [&](int index) {
      // std::stoi throws on a cell that is not a number, and the exception leaves Windows.
      return std::stoi(fields[static_cast<std::size_t>(index)]);
    };
    window.pid = number(3);
    window.x = number(4);
    window.y = number(5);
    window.width = number(6);
    window.height = number(7);
    window.window_type = number(8);
    window.layer = number(9);
    window.stacking_order = number(10);
    // The script writes these flags as 1 or 0.
    window.skip_taskbar = number(11) != 0;
    window.on_all_desktops = number(12) != 0;
    window.active = number(13) != 0;
    window.minimized = number(14) != 0;
    windows.push_back(window);
  }
  return windows;
}

}  // namespace

PlasmaSession::PlasmaSession(int width, int height)
    : TestUserSession(kTestUser, "Plasma"), width_(width), height_(height) {
  SetVariable("XDG_CURRENT_DESKTOP", "KDE");
  SetVariable("KDE_FULL_SESSION", "true");
  SetVariable("KDE_SESSION_VERSION", "5");
  SetVariable("QT_QPA_PLATFORM", "wayland");
  // This names the socket that KWin's --socket creates in the runtime directory; WaitForDesktop
  // waits for it to appear.
  SetVariable("WAYLAND_DISPLAY", kSocket);
  // When either throws, KWin ends with its Process and the base ends what is left.
  Start();
  WaitForDesktop();
}

PlasmaSession::~PlasmaSession() { Stop(); }

void PlasmaSession::Start() {
  const fs::path home = Home();
  // The copies KWin runs from and grants screenshots to.
  const fs::path kwin = Folder() / "kwin_wayland";
  // Without copy options, copy_file throws when a file of that name already exists.
  fs::copy_file("/usr/bin/kwin_wayland", kwin);
  probe_ = Folder().CopyIn(ORVANTA_KWIN_PROBE).string();
  // Exec names the probe's copy, and the two X-KDE keys grant it the screenshot D-Bus interface
  // and the fake-input Wayland protocol.
  harness::WriteFile(home / ".local/share/applications/orvanta-kwin-probe.desktop",
                     "[Desktop Entry]\nType=Application\nName=Orvanta test probe\nExec=" + probe_ +
                         "\nNoDisplay=true\n"
                         "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n"
                         "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n");
  WriteSettings(home);
  // The services the bus starts for plasmashell must find the displays too. Plasma's own
  // session starts plasmashell again when it fails, which a loaded machine sees at times.
  const fs::path shell = Folder() / "plasma-shell";
  // The wrapper tries plasmashell up to three times, exits 0 at the first success and 1 after
  // three failures, and logs each failure's status on stderr; mode 0755 makes it executable.
  harness::WriteFile(shell,
                     "#!/bin/sh\n"
                     "dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XAUTHORITY\n"
                     "for attempt in 1 2 3; do\n"
                     "  plasmashell && exit 0\n"
                     "  echo \"plasmashell ended with status $?\" >&2\n"
                     "done\n"
                     "exit 1\n",
                     fs::perms(0755));
  // This comes after the last file is written into home and before any command runs as the user.
  GiveToUser(home);

  // The service cache that tells KWin which programs may take screenshots.
  const harness::CommandResult cache = harness::RunCommand(
      AsUser({"kbuildsycoca5", "--noincremental"}), {}, "", std::chrono::seconds(120));
  if (cache.status != 0) {
    throw std::runtime_error("kbuildsycoca5 failed: " + cache.out + cache.err);
  }

  StartSessionBus();
  harness::SpawnOptions options;
  // --virtual runs KWin without real outputs at the session's size; the wrapper, given last, is
  // the program KWin starts.
  options.argv = AsUser({kwin.string(), "--virtual", "--xwayland", "--no-lockscreen", "--width",
                         std::to_string(width_), "--height", std::to_string(height_), "--socket",
                         kSocket, shell.string()});
  options.working_dir = home.string();
  options.stdout_path = (Folder() / "kwin.out").string();
  options.stderr_path = (Folder() / "kwin.log").string();
  kwin_ = std::make_unique<harness::Process>(options);
}

void PlasmaSession::WaitForDesktop() {
  WaitUntilUp(*kwin_, [this]() -> std::string {
    // The socket is checked first, since Windows needs the probe to reach a running compositor.
    if (!fs::exists(fs::path(RuntimeDir()) / kSocket)) return "no Wayland socket yet";
    bool desktop = false;
    bool panel = false;
    for (const KWinWindow& window : Windows()) {
      // The wait needs one window of type 1 and one of type 2, which the message calls desktop and
      // panel; an empty string ends the wait.
      desktop = desktop || window.window_type == 1;
      panel = panel || window.window_type == 2;
    }
    return desktop && panel ? "" : "no desktop window and panel yet";
  });
  // If no XWayland child was found, DISPLAY is set to an empty string.
  x_display_ = XWaylandDisplay(kwin_->Pid());
  SetVariable("DISPLAY", x_display_);
}

// KWin ends XWayland and its clients with it; what is left is ended by its id.
void PlasmaSession::Stop() {
  EndGently(kwin_);
  EndLeftovers();
}

std::map<std::string, std::string> PlasmaSession::Environment() const {
  return {{"WAYLAND_DISPLAY", kSocket}, {"XDG_RUNTIME_DIR", RuntimeDir()}, {"DISPLAY", x_display_}};
}

std::string PlasmaSession::Log() const {
  // KWin's log comes first, followed by the session bus's log.
  return harness::ReadText(Folder() / "kwin.log") + BusLog();
}

std::vector<std::string> PlasmaSession::FakeInputCommand() const {
  return AsUser({probe_, "input"});
}

harness::CommandResult PlasmaSession::RunProbe(const std::vector<std::string>& args,
                                               const std::string& input) const {
  std::vector<std::string> argv{probe_};
  argv.insert(argv.end(), args.begin(), args.end());
  // input reaches the probe on stdin, as a script body does; each run gets 60 s.
  return harness::RunCommand(AsUser(argv), {}, input, std::chrono::seconds(60));
}

harness::Screenshot PlasmaSession::Shot() const {
  const harness::CommandResult shot =
      RunProbe({"shot", "0", "0", std::to_string(width_), std::to_string(height_)});
  if (shot.status != 0) throw std::runtime_error("the screenshot failed: " + shot.err);
  return harness::Screenshot::FromPpm(shot.out);
}

std::string PlasmaSession::RunScript(const std::string& body) const {
  const harness::CommandResult run = RunProbe({"script"}, body);
  // The probe's stderr becomes the exception's message.
  if (run.status != 0) throw std::runtime_error(run.err);
  return run.out;
}

std::vector<KWinWindow> PlasmaSession::Windows() const {
  return ParseWindows(RunScript(kWindowListScript));
}

std::optional<KWinWindow> WindowOf(const std::vector<KWinWindow>& windows, int pid) {
  // The list runs from the bottom of the stack, so among several windows of one pid, the lowest in
  // stacking order is returned.
  for (const KWinWindow& window : windows) {
    if (window.pid == pid) return window;
  }
  return std::nullopt;
}

}  // namespace plasma_tests
