#include "tests/gnome/gnome_session.h"

#include <dirent.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace gnome_tests {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kTestUser = "orvanta-gnome";
constexpr const char* kWaylandDisplay = "wayland-orvanta";
constexpr const char* kX11SocketDir = "/tmp/.X11-unix";
constexpr const char* kExtension = "orvanta-tests@orvanta.invalid";
// The shell comes up in some ten seconds on an idle machine; a loaded one may take several
// times that.
constexpr std::chrono::seconds kStartLimit(180);
constexpr std::chrono::seconds kStopLimit(15);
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

const passwd& TestUser() {
  if (passwd* user = getpwnam(kTestUser)) return *user;
  const harness::CommandResult made = harness::RunCommand(
      {"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", kTestUser});
  passwd* user = getpwnam(kTestUser);
  if (user == nullptr) {
    throw std::runtime_error(std::string("cannot make the test user for GNOME: ") + made.err);
  }
  return *user;
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void GiveToUser(const fs::path& root, const passwd& user) {
  if (geteuid() != 0) return;
  chown(root.c_str(), user.pw_uid, user.pw_gid);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    lchown(entry.path().c_str(), user.pw_uid, user.pw_gid);
  }
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Our own children that run as `user`: what the session started and what was left to us when
// their parents ended (this process is their subreaper).
std::vector<pid_t> ChildrenOwnedBy(uid_t user) {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0') continue;
    const std::string folder = std::string("/proc/") + entry->d_name;
    const std::string stat = ReadText(folder + "/stat");
    const std::size_t close = stat.rfind(')');
    struct stat owner {};
    if (close == std::string::npos || ::stat(folder.c_str(), &owner) != 0) continue;
    std::istringstream fields(stat.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    if (parent == getpid() && owner.st_uid == user) found.push_back(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return found;
}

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

GnomeSession::GnomeSession(int width, int height) : width_(width), height_(height) {
  // Programs of the session that their parents leave behind (D-Bus activated services) come to
  // this process, so that Stop can end them all by their ids.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  try {
    Start();
    WaitForShell();
  } catch (...) {
    Stop();
    throw;
  }
}

GnomeSession::~GnomeSession() { Stop(); }

uid_t GnomeSession::UserId() const { return geteuid() == 0 ? TestUser().pw_uid : geteuid(); }
gid_t GnomeSession::GroupId() const { return geteuid() == 0 ? TestUser().pw_gid : getegid(); }

void GnomeSession::Start() {
  if (access("/usr/bin/gnome-shell", X_OK) != 0) {
    throw std::runtime_error(
        "gnome-shell is missing; scripts/setup test installs scripts/packages/gnome.txt");
  }
  const passwd& user = TestUser();
  // XWayland's sockets go in /tmp/.X11-unix, which mutter wants writable by everyone, as the
  // system makes it at boot; mutter itself, run as the test user where it is missing, would
  // make it writable by that user only and then refuse it.
  if (geteuid() == 0 && mkdir(kX11SocketDir, 01777) == 0) chmod(kX11SocketDir, 01777);
  chmod(folder_.Path().c_str(), 0755);
  home_ = (folder_ / "home").string();
  runtime_dir_ = (folder_ / "runtime").string();
  fs::create_directory(home_);
  fs::create_directory(runtime_dir_);
  chmod(runtime_dir_.c_str(), 0700);
  bus_address_ = "unix:path=" + runtime_dir_ + "/bus";
  system_bus_address_ = "unix:path=" + runtime_dir_ + "/system-bus";
  const fs::path extension = fs::path(home_) / ".local/share/gnome-shell/extensions" / kExtension;
  WriteFile(extension / "metadata.json", kExtensionMetadata);
  WriteFile(extension / "extension.js", kExtensionScript);
  fs::create_directories(fs::path(home_) / "shots");
  GiveToUser(home_, user);
  GiveToUser(runtime_dir_, user);

  const auto start_bus = [&](const std::string& address, const std::string& socket,
                             const std::string& name) {
    harness::SpawnOptions bus;
    bus.argv = AsUser({"dbus-daemon", "--session", "--nofork", "--address=" + address});
    bus.stderr_path = (folder_ / (name + ".err")).string();
    auto process = std::make_unique<harness::Process>(bus);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!fs::exists(fs::path(runtime_dir_) / socket)) {
      if (!process->Running() || Clock::now() > deadline) {
        throw std::runtime_error("the " + name + " did not come up:\n" +
                                 ReadText(folder_ / (name + ".err")));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return process;
  };
  bus_ = start_bus(bus_address_, "bus", "session bus");
  system_bus_ = start_bus(system_bus_address_, "system-bus", "system bus");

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
  options.working_dir = home_;
  options.stdout_path = (folder_ / "shell.out").string();
  options.stderr_path = (folder_ / "shell.log").string();
  shell_ = std::make_unique<harness::Process>(options);
}

void GnomeSession::WaitForShell() {
  const auto deadline = Clock::now() + kStartLimit;
  std::string last_error;
  for (;;) {
    if (!shell_->Running()) throw std::runtime_error("gnome-shell ended while starting:\n" + Log());
    if (Clock::now() > deadline) {
      throw std::runtime_error("GNOME Shell did not come up within " +
                               std::to_string(kStartLimit.count()) + " s (" + last_error + "):\n" +
                               Log());
    }
    try {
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
      if (fields.size() == 3 && fields[0] == "up" && !fields[1].empty()) {
        x_display_ = fields[1];
        x_authority_ = fields[2];
        return;
      }
      last_error = "the shell says " + state;
    } catch (const std::runtime_error& error) {
      last_error = error.what();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
}

void GnomeSession::Stop() {
  // The shell ends XWayland and its clients with it; what is left is ended by its id.
  if (shell_ && shell_->Running()) {
    kill(shell_->Pid(), SIGTERM);
    if (!shell_->WaitFor(kStopLimit)) shell_->Kill();
  }
  shell_.reset();
  bus_.reset();
  system_bus_.reset();
  const uid_t user = UserId();
  const auto deadline = Clock::now() + kStopLimit;
  for (std::vector<pid_t> left = ChildrenOwnedBy(user); !left.empty();
       left = ChildrenOwnedBy(user)) {
    for (const pid_t pid : left) kill(pid, Clock::now() < deadline ? SIGTERM : SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const pid_t pid : left) waitpid(pid, nullptr, WNOHANG);
  }
}

std::vector<std::string> GnomeSession::AsUser(const std::vector<std::string>& argv) const {
  std::vector<std::string> line;
  if (geteuid() == 0) {
    const passwd& user = TestUser();
    line = {"/usr/bin/setpriv", "--reuid=" + std::to_string(user.pw_uid),
            "--regid=" + std::to_string(user.pw_gid), "--clear-groups", "--"};
  }
  line.insert(line.end(),
              {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "HOME=" + home_,
               "USER=" + std::string(kTestUser), "LANG=C.UTF-8", "XDG_RUNTIME_DIR=" + runtime_dir_,
               "DBUS_SESSION_BUS_ADDRESS=" + bus_address_,
               "DBUS_SYSTEM_BUS_ADDRESS=" + system_bus_address_, "XDG_SESSION_TYPE=wayland",
               "XDG_CURRENT_DESKTOP=GNOME", "WAYLAND_DISPLAY=" + std::string(kWaylandDisplay)});
  if (!x_display_.empty()) line.push_back("DISPLAY=" + x_display_);
  if (!x_authority_.empty()) line.push_back("XAUTHORITY=" + x_authority_);
  line.insert(line.end(), argv.begin(), argv.end());
  return line;
}

std::string GnomeSession::Log() const {
  return ReadText(folder_ / "shell.log") + ReadText(folder_ / "session bus.err") +
         ReadText(folder_ / "system bus.err");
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
  const fs::path file = fs::path(home_) / "shots" / "screen.png";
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
