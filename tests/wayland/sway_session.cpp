/*
 * Starts a private headless sway and gives tests a way to reach it. The constructor writes a
 * config, then starts sway with a cleared environment. When run as root, it starts sway under
 * setpriv as a system user, made if missing. It then polls the runtime folder until a wayland-
 * socket appears. Environment, Command and TypeKey all reach that sway through the socket name and
 * runtime folder it found. Log reads what sway wrote to its stderr file, and the destructor kills
 * it.
 */
#include "tests/wayland/sway_session.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace wayland_tests {
namespace {

constexpr const char* kTestUser = "orvanta-sway";

// The user sway runs as, made on first use.
const passwd& TestUser() {
  // useradd runs only when the lookup finds no user, and its outcome is judged by a second lookup,
  // not by its exit status.
  if (passwd* user = getpwnam(kTestUser)) return *user;
  const harness::CommandResult made = harness::RunCommand(
      {"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", kTestUser});
  passwd* user = getpwnam(kTestUser);
  if (user == nullptr) {
    throw std::runtime_error(std::string("cannot make the test user for sway: ") + made.err);
  }
  // The reference points into getpwnam's static storage, which a later getpwnam call may
  // overwrite; the caller reads it at once.
  return *user;
}

}  // namespace

SwaySession::SwaySession(int width, int height, int scale) {
  namespace fs = std::filesystem;
  const bool root = geteuid() == 0;
  runtime_dir_ = (folder_ / "runtime").string();
  fs::create_directory(runtime_dir_);
  // XDG_RUNTIME_DIR must be private to its owner, or the compositor may refuse it.
  chmod(runtime_dir_.c_str(), 0700);
  {
    std::ofstream config(folder_ / "config");
    // The config names HEADLESS-1, the one output that WLR_HEADLESS_OUTPUTS=1 asks for below.
    config << "xwayland disable\n"
           << "output HEADLESS-1 mode " << width << "x" << height << " position 0 0 scale " << scale
           << "\n"
           << "default_border none\n"
           << "default_floating_border none\n";
  }
  std::vector<std::string> argv;
  if (root) {
    const passwd& user = TestUser();
    // The test user must own the runtime folder to make its sockets there. The folder is opened to
    // 0755 so that user can read the config and write its log.
    chown(runtime_dir_.c_str(), user.pw_uid, user.pw_gid);
    chmod(folder_.Path().c_str(), 0755);
    argv = {"/usr/bin/setpriv", "--reuid=" + std::to_string(user.pw_uid),
            "--regid=" + std::to_string(user.pw_gid), "--clear-groups", "--"};
  }
  // With env -i, only the variables listed here reach sway, whether or not setpriv wraps the
  // command.
  argv.insert(argv.end(),
              {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + runtime_dir_,
               "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman",
               "WLR_HEADLESS_OUTPUTS=1", "/usr/bin/sway", "-c", (folder_ / "config").string()});
  harness::SpawnOptions options;
  options.argv = argv;
  options.working_dir = runtime_dir_;
  options.stderr_path = (folder_ / "sway.log").string();
  options.stdout_path = (folder_ / "sway.out").string();
  sway_ = std::make_unique<harness::Process>(options);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls every 20 ms for up to 20 s. If several wayland- sockets exist, the last one listed wins.
  // A sway that exits before making one fails at once, and its log goes into the error.
  while (socket_.empty()) {
    for (const auto& entry : fs::directory_iterator(runtime_dir_)) {
      const std::string name = entry.path().filename().string();
      // rfind(prefix, 0) == 0 is a prefix test.
      if (name.rfind("wayland-", 0) == 0 && entry.is_socket()) socket_ = name;
    }
    if (!socket_.empty()) break;
    if (!sway_->Running() || std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("sway did not come up:\n" + Log());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

SwaySession::~SwaySession() {
  if (sway_) sway_->Kill();
}

std::map<std::string, std::string> SwaySession::Environment() const {
  return {{"WAYLAND_DISPLAY", socket_}, {"XDG_RUNTIME_DIR", runtime_dir_}, {"DISPLAY", ""}};
}

void SwaySession::Command(const std::vector<std::string>& args) const {
  std::string ipc;
  // The IPC socket is looked up on every call rather than kept.
  for (const auto& entry : std::filesystem::directory_iterator(runtime_dir_)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("sway-ipc.", 0) == 0) ipc = entry.path().string();
  }
  if (ipc.empty()) throw std::runtime_error("sway has no IPC socket");
  std::vector<std::string> argv{"swaymsg", "-s", ipc};
  argv.insert(argv.end(), args.begin(), args.end());
  const harness::CommandResult result = harness::RunCommand(argv, Environment());
  if (result.status != 0) {
    // Both of swaymsg's streams go into the message.
    throw std::runtime_error("swaymsg failed: " + result.out + result.err);
  }
}

void SwaySession::TypeKey(const std::string& keysym) const {
  // The keyboard is new to the seat: the clients are given a moment to take it up before the key
  // goes to the one with the focus. A keyboard that was there all along needs none.
  const harness::CommandResult result =
      harness::RunCommand({"wtype", "-s", "500", "-k", keysym}, Environment());
  if (result.status != 0) throw std::runtime_error("wtype failed: " + result.out + result.err);
}

std::string SwaySession::Log() const {
  // Returns what sway has written so far; if the file cannot be read, the result is empty.
  std::ifstream in(folder_ / "sway.log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace wayland_tests
