/*
 * Sets up a private session for a test user and tears it down. The constructor picks the user
 * (made with useradd when the test runs as root, otherwise the caller's own ids), makes this
 * process a child subreaper, and prepares a home and a runtime folder owned by that user under the
 * session's temporary folder. AsUser builds the command line every session program starts with, so
 * the variables that StartSessionBus and StartSystemBus record through SetVariable reach only
 * programs started after those calls. Teardown goes through EndLeftovers, which drops the buses
 * and then signals each remaining child owned by the user until none is left, finding them with
 * the /proc helpers defined here.
 */
#include "tests/harness/test_user_session.h"

#include <dirent.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace harness {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The system user `name`, made on first use without a home of its own: the session gives it one
// in its folder.
passwd TestUser(const std::string& name, const std::string& desktop) {
  // An existing account is reused as it stands; useradd runs only when the name is unknown, and
  // its error text is kept for the message if the second lookup still finds nothing.
  if (passwd* user = getpwnam(name.c_str())) return *user;
  const CommandResult made =
      RunCommand({"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", name});
  passwd* user = getpwnam(name.c_str());
  if (user == nullptr) {
    throw std::runtime_error("cannot make the test user for " + desktop + ": " + made.err);
  }
  // The struct is copied because getpwnam returns storage that the next lookup overwrites; the
  // constructor reads only its numeric ids.
  return *user;
}

// Our own children that run as `user`: what the session started and what was left to us when
// their parents ended (this process is their subreaper).
std::vector<pid_t> ChildrenOwnedBy(uid_t user) {
  // Only direct children of this process count, but since the constructor made it a subreaper,
  // orphans of the session are reparented here and show up too; a process that ended between the
  // listing and the stat is skipped, because ParentOf or stat then fails.
  std::vector<pid_t> found;
  for (const pid_t pid : RunningProcesses()) {
    struct stat owner {};
    if (ParentOf(pid) == getpid() &&
        ::stat(("/proc/" + std::to_string(pid)).c_str(), &owner) == 0 && owner.st_uid == user) {
      found.push_back(pid);
    }
  }
  return found;
}

}  // namespace

// Every all-digit name in /proc is a process id; names such as "self" fail the check that strtol
// consumed the whole name, and an unreadable /proc gives an empty list.
std::vector<pid_t> RunningProcesses() {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (end != entry->d_name && *end == '\0') found.push_back(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return found;
}

// The command name in the second field sits in parentheses and may itself hold spaces or ')', so
// parsing starts after the last ')'; for "42 (a) b) S 7 ..." it reads state S and parent 7, and a
// process that is gone gives an empty read and no value.
std::optional<pid_t> ParentOf(pid_t pid) {
  const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(close + 1));
  std::string state;
  pid_t parent = 0;
  if (!(fields >> state >> parent)) return std::nullopt;
  return parent;
}

// A file that cannot be opened leaves nothing to copy from its buffer, so the result is an empty
// string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is closed before the check so that a failed final flush also throws; the mode is set
// after writing, so it does not depend on the umask.
void WriteFile(const fs::path& path, const std::string& text, fs::perms mode) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
  fs::permissions(path, mode);
}

// As root the session runs as the named system user; otherwise the caller's effective ids stand in
// and GiveToUser does nothing.
TestUserSession::TestUserSession(const std::string& user_name, const std::string& desktop)
    : user_name_(user_name), desktop_(desktop), as_root_(geteuid() == 0) {
  if (as_root_) {
    const passwd user = TestUser(user_name, desktop);
    uid_ = user.pw_uid;
    gid_ = user.pw_gid;
  } else {
    uid_ = geteuid();
    gid_ = getegid();
  }
  // Programs of the session that their parents leave behind (D-Bus activated services, KIO
  // workers) come to this process, so that EndLeftovers can end them all by their ids.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  // The user must reach what is below the folder; the runtime folder is its alone.
  chmod(folder_.Path().c_str(), 0755);
  // Both folders are handed to the user only after they exist, and the runtime folder gets its
  // 0700 mode before it changes owner.
  home_ = (folder_ / "home").string();
  runtime_dir_ = (folder_ / "runtime").string();
  fs::create_directory(home_);
  fs::create_directory(runtime_dir_);
  chmod(runtime_dir_.c_str(), 0700);
  GiveToUser(home_);
  GiveToUser(runtime_dir_);
}

// EndLeftovers runs here, before the members are destroyed, so the buses and left programs end
// while the session folder still exists.
TestUserSession::~TestUserSession() { EndLeftovers(); }

// A linear search keeps the order of first setting, which is the order AsUser emits them in;
// setting a name again replaces its value in place instead of adding a duplicate.
void TestUserSession::SetVariable(const std::string& name, const std::string& value) {
  for (auto& variable : variables_) {
    if (variable.first == name) {
      variable.second = value;
      return;
    }
  }
  variables_.emplace_back(name, value);
}

// As root, setpriv drops to the user's uid and gid and clears supplementary groups first; env -i
// then starts from an empty environment, so nothing of the test's own reaches the program. Empty
// values are skipped, which is how SetVariable removes a name. With the session bus started, the
// line ends in DBUS_SESSION_BUS_ADDRESS=unix:path=<runtime>/bus followed by argv.
std::vector<std::string> TestUserSession::AsUser(const std::vector<std::string>& argv) const {
  std::vector<std::string> line;
  if (as_root_) {
    line = {"/usr/bin/setpriv", "--reuid=" + std::to_string(uid_),
            "--regid=" + std::to_string(gid_), "--clear-groups", "--"};
  }
  line.insert(line.end(),
              {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "HOME=" + home_, "USER=" + user_name_,
               "LANG=C.UTF-8", "XDG_RUNTIME_DIR=" + runtime_dir_, "XDG_SESSION_TYPE=wayland"});
  for (const auto& [name, value] : variables_) {
    if (!value.empty()) line.push_back(name + "=" + value);
  }
  line.insert(line.end(), argv.begin(), argv.end());
  return line;
}

// lchown hands over a symbolic link itself and leaves its target alone; the walk runs only for a
// real directory, since symlink_status does not follow a link.
void TestUserSession::GiveToUser(const fs::path& path) const {
  if (!as_root_) return;
  lchown(path.c_str(), uid_, gid_);
  if (!fs::is_directory(fs::symlink_status(path))) return;
  for (const auto& entry : fs::recursive_directory_iterator(path)) {
    lchown(entry.path().c_str(), uid_, gid_);
  }
}

// The bus counts as up once its socket file appears in the runtime folder, checked every 20 ms for
// up to 30 seconds; if dbus-daemon exits first or time runs out, it throws with the bus's stderr
// from <socket>.err, which BusLog also reads.
std::unique_ptr<Process> TestUserSession::StartBus(const std::string& socket,
                                                   const std::string& name) {
  const std::string log = (folder_ / (socket + ".err")).string();
  SpawnOptions bus;
  bus.argv = AsUser({"dbus-daemon", "--session", "--nofork",
                     "--address=unix:path=" + runtime_dir_ + "/" + socket});
  bus.stderr_path = log;
  auto process = std::make_unique<Process>(bus);
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (!fs::exists(fs::path(runtime_dir_) / socket)) {
    if (!process->Running() || Clock::now() > deadline) {
      throw std::runtime_error("the " + desktop_ + " session's " + name + " did not come up:\n" +
                               ReadText(log));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return process;
}

// The address is recorded only once the bus is up, so programs started through AsUser from then on
// find it.
void TestUserSession::StartSessionBus() {
  buses_.push_back(StartBus("bus", "session bus"));
  SetVariable("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime_dir_ + "/bus");
}

void TestUserSession::StartSystemBus() {
  buses_.push_back(StartBus("system-bus", "system bus"));
  SetVariable("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + runtime_dir_ + "/system-bus");
}

// A bus never started has no log file, and ReadText gives "" for it.
std::string TestUserSession::BusLog() const {
  return ReadText(folder_ / "bus.err") + ReadText(folder_ / "system-bus.err");
}

// The desktop's death is checked before each ask, so a crash is reported as such rather than as a
// timeout; the deadline is checked only after a failed ask, so one more check runs even once the
// limit has passed.
void TestUserSession::WaitUntilUp(Process& desktop,
                                  const std::function<std::string()>& lacking) const {
  const auto deadline = Clock::now() + kSessionStartLimit;
  for (;;) {
    if (!desktop.Running()) throw std::runtime_error(desktop_ + " ended while starting:\n" + Log());
    std::string missing;
    try {
      missing = lacking();
    } catch (const std::runtime_error& error) {
      missing = error.what();
    }
    if (missing.empty()) return;
    if (Clock::now() > deadline) {
      throw std::runtime_error(desktop_ + " did not come up within " +
                               std::to_string(kSessionStartLimit.count()) + " s (" + missing +
                               "):\n" + Log());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
}

// A null or already-ended process is just released; reset runs either way, leaving the caller's
// pointer empty.
void TestUserSession::EndGently(std::unique_ptr<Process>& process) {
  if (process && process->Running()) {
    kill(process->Pid(), SIGTERM);
    if (!process->WaitFor(kSessionStopLimit)) process->Kill();
  }
  process.reset();
}

// Each round lists the user's children anew, since ending one may reparent its own children here;
// until kSessionStopLimit they get SIGTERM, later rounds SIGKILL. The non-blocking waitpid reaps
// those that ended so they leave /proc before the next listing, and the loop stops once none is
// left.
void TestUserSession::EndLeftovers() {
  buses_.clear();
  const auto deadline = Clock::now() + kSessionStopLimit;
  for (std::vector<pid_t> left = ChildrenOwnedBy(uid_); !left.empty();
       left = ChildrenOwnedBy(uid_)) {
    for (const pid_t pid : left) kill(pid, Clock::now() < deadline ? SIGTERM : SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (const pid_t pid : left) waitpid(pid, nullptr, WNOHANG);
  }
}

}  // namespace harness
