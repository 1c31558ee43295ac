#include "tests/gnome/gnome_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <stdexcept>

namespace gnome_tests {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTestUser = "orvanta-gnome";
constexpr const char* kWaylandDisplay = "wayland-orvanta";
constexpr const char* kX11SocketDir = "/tmp/.X11-unix";
constexpr const char* kExtension = "orvanta-tests@orvanta.invalid";
constexpr std::chrono::seconds kCallLimit(60);

// Turns on the shell's unsafe mode, in which it opens Eval and Screenshot to any caller on the
// session bus; the session bus is the test's own.
constexpr const char* kExtensionMetadata = R"({
  "uuid": "orvanta-tests@orvanta.invalid",
  "name": "Orvanta tests",
  "description": "Opens the shell's Eval and Screenshot methods to the tests",
  "shell-version": ["43"]
}
)";
constexpr const char* kExtensionScript = R"(
function init() {}
function enable() { global.context.unsafe_mode = true; }
function disable() {}
)";

// The text of a string that gdbus printed as a GVariant: 'text' (or "text" when the text holds
// a single quote), with backslashes before quotes and backslashes.
std::string UnquoteVariant(const std::string& printed) {
  if (printed.size() < 2) return printed;
  std::string text;
  for (std::size_t i = 1; i + 1 < printed.size(); ++i) {
    if (printed[i] == '\\' && i + 2 < printed.size()) ++i;
    text += printed[i];
  }
  return text;
}

// The value of JSON text that is a string, without its quotes; other JSON as it is. The scripts
// hand back plain words, numbers and separators only, so no escape is undone.
std::string UnquoteJson(const std::string& json) {
  if (json.size() >= 2 && json.front() == '"' && json.back() == '"') {
    return json.substr(1, json.size() - 2);
  }
  return json;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

// The shell's window list, one window a line of comma-separated fields, bottom of the stack
// first. Titles keep only letters, digits and blanks.
constexpr const char* kWindowListScript = R"((function () {
  const Meta = imports.gi.Meta;
  const tabs = global.display.get_tab_list(Meta.TabList.NORMAL, null);
  return global.get_window_actors().map((actor, index) => {
    const w = actor.meta_window;
    const r = w.get_frame_rect();
    const space = w.get_workspace();
    return [w.get_pid(), r.x, r.y, r.width, r.height, w.get_window_type(),
            w.get_client_type() === Meta.WindowClientType.X11 ? 1 : 0, w.get_layer(), index,
            w.is_on_all_workspaces() || !space ? -1 : space.index(),
            w.is_skip_taskbar() ? 1 : 0, w.is_on_all_workspaces() ? 1 : 0,
            w.has_focus() ? 1 : 0, tabs.includes(w) ? 1 : 0, actor.visible ? 1 : 0,
            String(w.get_title()).replace(/[^A-Za-z0-9 ]/g, ' ')].join(',');
  }).join(';');
})())";

ShellWindow ParseWindow(const std::string& line) {
  const std::vector<std::string> fields = Split(line, ',');
  if (fields.size() < 15)
    throw std::runtime_error("the shell's window list has a bad line: " + line);
  const auto number = [&](std::size_t index) { return std::stoi(fields[index]); };
  ShellWindow window;
  window.pid = number(0);
  window.x = number(1);
  window.y = number(2);
  window.width = number(3);
  window.height = number(4);
  window.window_type = number(5);
  window.x11 = number(6) != 0;
  window.layer = number(7);
  window.stacking = number(8);
  window.workspace = number(9);
  window.skip_taskbar = number(10) != 0;
  window.on_all_workspaces = number(11) != 0;
  window.has_focus = number(12) != 0;
  window.in_tab_list = number(13) != 0;
  window.showing = number(14) != 0;
  if (fields.size() > 15) window.title = fields[15];
  return window;
}

// The shell's virtual pointer, made once in the shell and kept on its global object.
constexpr const char* kPointer =
    "(globalThis.orvantaPointer || (globalThis.orvantaPointer = "
    "imports.gi.Clutter.get_default_backend()"
    ".get_default_seat().create_virtual_device("
    "imports.gi.Clutter.InputDeviceType.POINTER_DEVICE)))";
constexpr const char* kNow = "imports.gi.GLib.get_monotonic_time()";

}  // namespace

GnomeSession::GnomeSession(int width, int height)
    : TestUserSession(kTestUser, "GNOME"), width_(width), height_(height) {
  SetVariable("XDG_CURRENT_DESKTOP", "GNOME");
  SetVariable("WAYLAND_DISPLAY", kWaylandDisplay);
  // When either throws, the shell ends with its Process and the base ends what is left.
  Start();
  WaitForShell();
}

GnomeSession::~GnomeSession() { Stop(); }

void GnomeSession::Start() {
  if (access("/usr/bin/gnome-shell", X_OK) != 0) {
    throw std::runtime_error(
        "gnome-shell is missing; scripts/setup test installs scripts/packages/gnome.txt");
  }
  // XWayland's sockets go in /tmp/.X11-unix, which mutter wants writable by everyone, as the
  // system makes it at boot; mutter itself, run as the test user where it is missing, would
  // make it writable by that user only and then refuse it.
  if (geteuid() == 0 && mkdir(kX11SocketDir, 01777) == 0) chmod(kX11SocketDir, 01777);
  const fs::path extension = fs::path(Home()) / ".local/share/gnome-shell/extensions" / kExtension;
  harness::WriteFile(extension / "metadata.json", kExtensionMetadata);
  harness::WriteFile(extension / "extension.js", kExtensionScript);
  fs::create_directories(fs::path(Home()) / "shots");
  GiveToUser(Home());
  StartSessionBus();
  StartSystemBus();

  // The extension on; nothing that would lock or blank the screen during the tests; and no hot
  // corner, whose pressure barriers open the overview when a drag pushes the pointer into the
  // top-left corner.
  const std::vector<std::vector<std::string>> settings{
      {"org.gnome.shell", "enabled-extensions", "['" + std::string(kExtension) + "']"},
      {"org.gnome.desktop.session", "idle-delay", "uint32 0"},
      {"org.gnome.desktop.screensaver", "lock-enabled", "false"},
      {"org.gnome.desktop.interface", "enable-hot-corners", "false"},
  };
  for (const auto& setting : settings) {
    const harness::CommandResult set = harness::RunCommand(
        AsUser({"gsettings", "set", setting[0], setting[1], setting[2]}), {}, "", kCallLimit);
    if (set.status != 0) {
      throw std::runtime_error("gsettings set " + setting[1] + " failed: " + set.err);
    }
  }

  harness::SpawnOptions options;
  options.argv = AsUser({"gnome-shell", "--wayland", "--headless", "--virtual-monitor",
                         std::to_string(width_) + "x" + std::to_string(height_),
                         "--wayland-display", kWaylandDisplay});
  options.working_dir = Home();
  options.stdout_path = (Folder() / "shell.out").string();
  options.stderr_path = (Folder() / "shell.log").string();
  shell_ = std::make_unique<harness::Process>(options);
}

void GnomeSession::WaitForShell() {
  WaitUntilUp(*shell_, [this]() -> std::string {
    // The shell opens the overview when it has started; the tests begin on the desktop.
    const std::string state = Eval(
        "(function () {"
        "  const Main = imports.ui.main;"
        "  if (Main.layoutManager._startingUp) return 'starting';"
        "  Main.overview.hide();"
        "  if (Main.overview.visible) return 'overview';"
        "  const GLib = imports.gi.GLib;"
        "  return 'up;' + (GLib.getenv('DISPLAY') || '') + ';' +"
        "         (GLib.getenv('XAUTHORITY') || '');"
        "})()");
    const std::vector<std::string> fields = Split(state, ';');
    if (fields.size() != 3 || fields[0] != "up" || fields[1].empty()) {
      return "the shell says " + state;
    }
    SetVariable("DISPLAY", fields[1]);
    SetVariable("XAUTHORITY", fields[2]);
    return "";
  });
}

// The shell ends XWayland and its clients with it; what is left is ended by its id.
void GnomeSession::Stop() {
  EndGently(shell_);
  EndLeftovers();
}

std::string GnomeSession::Log() const {
  return harness::ReadText(Folder() / "shell.log") + BusLog();
}

std::string GnomeSession::Eval(const std::string& script) const {
  const harness::CommandResult call = harness::RunCommand(
      AsUser({"gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
              "/org/gnome/Shell", "--method", "org.gnome.Shell.Eval", script}),
      {}, "", kCallLimit);
  if (call.status != 0) throw std::runtime_error("gdbus failed: " + call.err);
  // gdbus prints (true, '...') or (false, '...').
  const std::string& out = call.out;
  const std::size_t comma = out.find(", ");
  const std::size_t close = out.rfind(')');
  if (out.rfind("(", 0) != 0 || comma == std::string::npos || close == std::string::npos ||
      close < comma + 2) {
    throw std::runtime_error("Eval answered " + out);
  }
  const std::string value = UnquoteVariant(out.substr(comma + 2, close - comma - 2));
  if (out.rfind("(true", 0) != 0) throw std::runtime_error("the shell's Eval failed: " + value);
  return UnquoteJson(value);
}

harness::Screenshot GnomeSession::Shot() const {
  const fs::path file = fs::path(Home()) / "shots" / "screen.png";
  const harness::CommandResult call = harness::RunCommand(
      AsUser({"gdbus", "call", "--session", "--dest", "org.gnome.Shell.Screenshot", "--object-path",
              "/org/gnome/Shell/Screenshot", "--method", "org.gnome.Shell.Screenshot.Screenshot",
              "false", "false", file.string()}),
      {}, "", kCallLimit);
  if (call.status != 0 || call.out.rfind("(true", 0) != 0) {
    throw std::runtime_error("the shell's screenshot failed: " + call.out + call.err);
  }
  const harness::CommandResult ppm =
      harness::RunCommand({"convert", "png:" + file.string(), "ppm:-"}, {}, "", kCallLimit);
  if (ppm.status != 0) throw std::runtime_error("convert failed: " + ppm.err);
  return harness::Screenshot::FromPpm(ppm.out);
}

std::vector<ShellWindow> GnomeSession::Windows() const {
  std::vector<ShellWindow> windows;
  for (const std::string& line : Split(Eval(kWindowListScript), ';')) {
    windows.push_back(ParseWindow(line));
  }
  return windows;
}

void GnomeSession::MovePointer(int x, int y) const {
  Eval(std::string(kPointer) + ".notify_absolute_motion(" + kNow + ", " + std::to_string(x) + ", " +
       std::to_string(y) + ")");
}

void GnomeSession::Button(unsigned code, bool pressed) const {
  Eval(std::string(kPointer) + ".notify_button(" + kNow + ", " + std::to_string(code) + ", " +
       (pressed ? "imports.gi.Clutter.ButtonState.PRESSED"
                : "imports.gi.Clutter.ButtonState.RELEASED") +
       ")");
}

void GnomeSession::Clicks(unsigned code, int count) const {
  std::string script = "(function () { const p = " + std::string(kPointer) +
                       "; const s = imports.gi.Clutter.ButtonState;";
  for (int click = 0; click < count; ++click) {
    for (const char* state : {"PRESSED", "RELEASED"}) {
      script += " p.notify_button(" + std::string(kNow) + ", " + std::to_string(code) + ", s." +
                state + ");";
    }
  }
  Eval(script + " return ''; })()");
}

std::vector<ShellWindow> WindowsOf(const std::vector<ShellWindow>& windows, int pid) {
  std::vector<ShellWindow> found;
  std::copy_if(windows.begin(), windows.end(), std::back_inserter(found),
               [pid](const ShellWindow& window) { return window.pid == pid; });
  return found;
}

}  // namespace gnome_tests
