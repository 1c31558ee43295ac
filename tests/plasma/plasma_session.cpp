#include "tests/plasma/plasma_session.h"

#include <dirent.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace plasma_tests {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kTestUser = "orvanta-plasma";
constexpr const char* kSocket = "wayland-0";
// kwin_wayland and plasmashell take some twenty seconds to come up on an idle machine; a loaded
// one may take several times that.
constexpr std::chrono::seconds kStartLimit(180);
constexpr std::chrono::seconds kStopLimit(15);

const passwd& TestUser() {
  if (passwd* user = getpwnam(kTestUser)) return *user;
  const harness::CommandResult made = harness::RunCommand(
      {"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", kTestUser});
  passwd* user = getpwnam(kTestUser);
  if (user == nullptr) {
    throw std::runtime_error(std::string("cannot make the test user for Plasma: ") + made.err);
  }
  return *user;
}

void WriteFile(const fs::path& path, const std::string& text, fs::perms mode = fs::perms(0644)) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
  out.close();
  fs::permissions(path, mode);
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

// The parent and owner of a process, from /proc.
struct ProcessInfo {
  pid_t parent = 0;
  uid_t owner = 0;
};
std::optional<ProcessInfo> InfoOf(pid_t pid) {
  const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::string state;
  ProcessInfo info;
  fields >> state >> info.parent;
  struct stat owner {};
  if (::stat(("/proc/" + std::to_string(pid)).c_str(), &owner) != 0) return std::nullopt;
  info.owner = owner.st_uid;
  return info;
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
    const auto info = InfoOf(static_cast<pid_t>(pid));
    if (info && info->parent == getpid() && info->owner == user) {
      found.push_back(static_cast<pid_t>(pid));
    }
  }
  closedir(proc);
  return found;
}

// The display that KWin's XWayland serves (its first argument that starts with a colon), or ""
// when it has none.
std::string XWaylandDisplay(pid_t kwin) {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return "";
  std::string display;
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0') continue;
    const auto info = InfoOf(static_cast<pid_t>(pid));
    if (!info || info->parent != kwin) continue;
    std::istringstream arguments(ReadText("/proc/" + std::to_string(pid) + "/cmdline"));
    std::string argument;
    std::getline(arguments, argument, '\0');
    if (fs::path(argument).filename() != "Xwayland") continue;
    while (std::getline(arguments, argument, '\0')) {
      if (argument.rfind(':', 0) == 0) display = argument;
    }
  }
  closedir(proc);
  return display;
}

// The session's settings, in the new user's home: no screen locker (the session would lock
// itself after five idle minutes, and a locked screen takes no screenshots).
void WriteSettings(const fs::path& home) {
  WriteFile(home / ".config/kscreenlockerrc", "[Daemon]\nAutolock=false\nLockOnResume=false\n");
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
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, '\t')) fields.push_back(cell);
    if (fields.size() != 15) throw std::runtime_error("KWin's window list has a bad line: " + line);
    KWinWindow window;
    window.id = fields[0];
    window.resource_class = fields[1];
    window.caption = fields[2];
    const auto number = [&](int index) {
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
    window.skip_taskbar = number(11) != 0;
    window.on_all_desktops = number(12) != 0;
    window.active = number(13) != 0;
    window.minimized = number(14) != 0;
    windows.push_back(window);
  }
  return windows;
}

}  // namespace

PlasmaSession::PlasmaSession(int width, int height) : width_(width), height_(height) {
  // Programs of the session that their parents leave behind (D-Bus activated services, KIO
  // workers) come to this process, so that Stop can end them all by their ids.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  try {
    Start();
    WaitForDesktop();
  } catch (...) {
    Stop();
    throw;
  }
}

PlasmaSession::~PlasmaSession() { Stop(); }

uid_t PlasmaSession::UserId() const { return geteuid() == 0 ? TestUser().pw_uid : geteuid(); }
gid_t PlasmaSession::GroupId() const { return geteuid() == 0 ? TestUser().pw_gid : getegid(); }

void PlasmaSession::Start() {
  const passwd& user = TestUser();
  chmod(folder_.Path().c_str(), 0755);
  home_ = (folder_ / "home").string();
  runtime_dir_ = (folder_ / "runtime").string();
  fs::create_directory(home_);
  fs::create_directory(runtime_dir_);
  chmod(runtime_dir_.c_str(), 0700);
  bus_address_ = "unix:path=" + runtime_dir_ + "/bus";

  // The copies KWin runs from and grants screenshots to.
  const fs::path kwin = folder_ / "kwin_wayland";
  fs::copy_file("/usr/bin/kwin_wayland", kwin);
  probe_ = folder_.CopyIn(ORVANTA_KWIN_PROBE).string();
  WriteFile(fs::path(home_) / ".local/share/applications/orvanta-kwin-probe.desktop",
            "[Desktop Entry]\nType=Application\nName=Orvanta test probe\nExec=" + probe_ +
                "\nNoDisplay=true\n"
                "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n"
                "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n");
  WriteSettings(home_);
  // The services the bus starts for plasmashell must find the displays too. Plasma's own
  // session starts plasmashell again when it fails, which a loaded machine sees at times.
  const fs::path shell = folder_ / "plasma-shell";
  WriteFile(shell,
            "#!/bin/sh\n"
            "dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XAUTHORITY\n"
            "for attempt in 1 2 3; do\n"
            "  plasmashell && exit 0\n"
            "  echo \"plasmashell ended with status $?\" >&2\n"
            "done\n"
            "exit 1\n",
            fs::perms(0755));
  GiveToUser(home_, user);
  GiveToUser(runtime_dir_, user);

  // The service cache that tells KWin which programs may take screenshots.
  const harness::CommandResult cache = harness::RunCommand(
      AsUser({"kbuildsycoca5", "--noincremental"}), {}, "", std::chrono::seconds(120));
  if (cache.status != 0) {
    throw std::runtime_error("kbuildsycoca5 failed: " + cache.out + cache.err);
  }

  harness::SpawnOptions bus;
  bus.argv = AsUser({"dbus-daemon", "--session", "--nofork", "--address=" + bus_address_});
  bus.stdout_path = (folder_ / "bus.log").string();
  bus.stderr_path = (folder_ / "bus.err").string();
  bus_ = std::make_unique<harness::Process>(bus);
  const auto bus_deadline = Clock::now() + std::chrono::seconds(30);
  while (!fs::exists(fs::path(runtime_dir_) / "bus")) {
    if (!bus_->Running() || Clock::now() > bus_deadline) {
      throw std::runtime_error("the session bus did not come up:\n" +
                               ReadText(folder_ / "bus.err"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  harness::SpawnOptions options;
  options.argv = AsUser({kwin.string(), "--virtual", "--xwayland", "--no-lockscreen", "--width",
                         std::to_string(width_), "--height", std::to_string(height_), "--socket",
                         kSocket, shell.string()});
  options.working_dir = home_;
  options.stdout_path = (folder_ / "kwin.out").string();
  options.stderr_path = (folder_ / "kwin.log").string();
  kwin_ = std::make_unique<harness::Process>(options);
}

void PlasmaSession::WaitForDesktop() {
  const auto deadline = Clock::now() + kStartLimit;
  std::string last_error;
  for (;;) {
    if (!kwin_->Running()) throw std::runtime_error("KWin ended while starting:\n" + Log());
    if (Clock::now() > deadline) {
      throw std::runtime_error("Plasma's desktop did not come up within " +
                               std::to_string(kStartLimit.count()) + " s (" + last_error + "):\n" +
                               Log());
    }
    if (fs::exists(fs::path(runtime_dir_) / kSocket)) {
      try {
        bool desktop = false;
        bool panel = false;
        for (const KWinWindow& window : Windows()) {
          desktop = desktop || window.window_type == 1;
          panel = panel || window.window_type == 2;
        }
        if (desktop && panel) break;
        last_error = "no desktop window and panel yet";
      } catch (const std::runtime_error& error) {
        last_error = error.what();
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  x_display_ = XWaylandDisplay(kwin_->Pid());
}

void PlasmaSession::Stop() {
  // KWin ends XWayland and its clients with it; what is left is ended by its id.
  if (kwin_ && kwin_->Running()) {
    kill(kwin_->Pid(), SIGTERM);
    if (!kwin_->WaitFor(kStopLimit)) kwin_->Kill();
  }
  kwin_.reset();
  bus_.reset();
  const uid_t user = UserId();
  const auto deadline = Clock::now() + kStopLimit;
  for (std::vector<pid_t> left = ChildrenOwnedBy(user); !left.empty();
       left = ChildrenOwnedBy(user)) {
    for (const pid_t pid : left) kill(pid, Clock::now() < deadline ? SIGTERM : SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const pid_t pid : left) waitpid(pid, nullptr, WNOHANG);
  }
}

std::map<std::string, std::string> PlasmaSession::Environment() const {
  return {{"WAYLAND_DISPLAY", kSocket}, {"XDG_RUNTIME_DIR", runtime_dir_}, {"DISPLAY", x_display_}};
}

std::vector<std::string> PlasmaSession::AsUser(const std::vector<std::string>& argv) const {
  std::vector<std::string> line;
  if (geteuid() == 0) {
    const passwd& user = TestUser();
    line = {"/usr/bin/setpriv", "--reuid=" + std::to_string(user.pw_uid),
            "--regid=" + std::to_string(user.pw_gid), "--clear-groups", "--"};
  }
  line.insert(line.end(),
              {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "HOME=" + home_,
               "USER=" + std::string(kTestUser), "LANG=C.UTF-8", "XDG_RUNTIME_DIR=" + runtime_dir_,
               "DBUS_SESSION_BUS_ADDRESS=" + bus_address_, "XDG_SESSION_TYPE=wayland",
               "XDG_CURRENT_DESKTOP=KDE", "KDE_FULL_SESSION=true", "KDE_SESSION_VERSION=5",
               "QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + std::string(kSocket)});
  if (!x_display_.empty()) line.push_back("DISPLAY=" + x_display_);
  line.insert(line.end(), argv.begin(), argv.end());
  return line;
}

std::string PlasmaSession::Log() const {
  return ReadText(folder_ / "kwin.log") + ReadText(folder_ / "bus.err");
}

std::vector<std::string> PlasmaSession::FakeInputCommand() const {
  return AsUser({probe_, "input"});
}

harness::CommandResult PlasmaSession::RunProbe(const std::vector<std::string>& args,
                                               const std::string& input) const {
  std::vector<std::string> argv{probe_};
  argv.insert(argv.end(), args.begin(), args.end());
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
  if (run.status != 0) throw std::runtime_error(run.err);
  return run.out;
}

std::vector<KWinWindow> PlasmaSession::Windows() const {
  return ParseWindows(RunScript(kWindowListScript));
}

std::optional<KWinWindow> WindowOf(const std::vector<KWinWindow>& windows, int pid) {
  for (const KWinWindow& window : windows) {
    if (window.pid == pid) return window;
  }
  return std::nullopt;
}

}  // namespace plasma_tests
