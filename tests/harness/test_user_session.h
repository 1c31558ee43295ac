// What a private desktop session run as a test user needs, whatever the desktop: the user (made
// if missing), a folder with its home and runtime folder, private D-Bus buses, the command line
// that runs a program as that user in the session's environment, and the end of every program
// the session left behind.
//
// Compositors (KWin, mutter) will not run as root, and a program run as root would own what it
// writes, so everything of the session runs as the test user; the test itself stays root and
// hands the user what it prepares. Run by an ordinary user, the session is that user's own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/process.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/temp_dir.h"

namespace harness {

// How long a desktop gets to come up: some ten to twenty seconds on an idle machine, several
// times that on a loaded one.
constexpr std::chrono::seconds kSessionStartLimit(180);
// How long a desktop's programs get to end on SIGTERM before they are killed.
constexpr std::chrono::seconds kSessionStopLimit(15);

// The ids of the processes that run now, and the parent of one (nothing once it has ended), from
// /proc.
std::vector<pid_t> RunningProcesses();
std::optional<pid_t> ParentOf(pid_t pid);
// The text of a file; "" when it cannot be read.
std::string ReadText(const std::filesystem::path& path);
// Writes `text` to `path`, making its folders, and gives it `mode`; throws std::runtime_error
// when it cannot.
void WriteFile(const std::filesystem::path& path, const std::string& text,
               std::filesystem::perms mode = std::filesystem::perms(0644));

class TestUserSession {
 public:
  // Ends the buses and every program left behind.
  virtual ~TestUserSession();
  TestUserSession(const TestUserSession&) = delete;
  TestUserSession& operator=(const TestUserSession&) = delete;

  // The session's own log, for a failed test's report.
  virtual std::string Log() const = 0;
  // A picture of the whole screen, taken by the desktop.
  virtual Screenshot Shot() const = 0;

  uid_t UserId() const { return uid_; }
  gid_t GroupId() const { return gid_; }
  // The command line that runs `argv` as the session's user with only the session's
  // environment: its home, runtime folder, buses and what the desktop added with SetVariable.
  std::vector<std::string> AsUser(const std::vector<std::string>& argv) const;
  // Makes `path` and everything below it the session user's own. A program run as that user
  // takes a root-owned entry beside it for another user's, which it must leave alone, not for
  // the one the test meant it to meet.
  void GiveToUser(const std::filesystem::path& path) const;

 protected:
  // Makes the user `user_name` when it is missing (only root may; another user runs the session
  // as itself) and the session's folder with its home and runtime folder, and makes this process
  // the subreaper of what the session leaves behind, so that the end can find it.
  // `desktop` names the desktop in messages.
  TestUserSession(const std::string& user_name, const std::string& desktop);

  const TempDir& Folder() const { return folder_; }
  const std::string& Home() const { return home_; }
  const std::string& RuntimeDir() const { return runtime_dir_; }
  // Adds NAME=value to the environment of what runs as the user, or changes it; an empty value
  // leaves NAME out.
  void SetVariable(const std::string& name, const std::string& value);

  // Starts the session bus (DBUS_SESSION_BUS_ADDRESS) and, for desktops that ask the system
  // for a login manager and the like, a second private bus in place of the system bus
  // (DBUS_SYSTEM_BUS_ADDRESS); waits until each takes connections.
  void StartSessionBus();
  void StartSystemBus();
  // What the buses wrote, for the session's log.
  std::string BusLog() const;

  // Asks `lacking` every half second what the desktop still lacks ("" once it is up; a
  // std::runtime_error it throws, as a call to a desktop not yet listening does, counts as its
  // message) while `desktop` runs; throws std::runtime_error with the session's log when the
  // desktop ends or is not up within kSessionStartLimit.
  void WaitUntilUp(Process& desktop, const std::function<std::string()>& lacking) const;
  // Asks `process` to end and kills it when it does not within kSessionStopLimit.
  static void EndGently(std::unique_ptr<Process>& process);
  // Ends the buses, then every program of the user that was left to this process.
  void EndLeftovers();

 private:
  std::unique_ptr<Process> StartBus(const std::string& socket, const std::string& name);

  std::string user_name_;
  std::string desktop_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  bool as_root_ = false;
  TempDir folder_;
  std::string home_;
  std::string runtime_dir_;
  std::vector<std::pair<std::string, std::string>> variables_;
  std::vector<std::unique_ptr<Process>> buses_;
};

}  // namespace harness
