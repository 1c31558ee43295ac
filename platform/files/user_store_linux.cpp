// The per-user store on Linux: the mirror of a folder lives under the user's state folder,
// $XDG_STATE_HOME/orvanta/ followed by the folder's absolute path.

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/files/file_owner.h"
#include "platform/files/line_files_os.h"
#include "platform/files/os_error.h"
#include "platform/files/os_path.h"
#include "platform/files/user_store_hooks.h"

namespace platform::user_store {
namespace {

// Only an absolute value counts: the base directory rules say a relative one is to be ignored,
// and it would put the files wherever the program happened to be started.
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::string StateHome() {
  std::string state = AbsoluteVariable("XDG_STATE_HOME");
  if (!state.empty()) return state;
  std::string home = AbsoluteVariable("HOME");
  if (home.empty()) {
    // Started without an environment, as by some service managers: the account knows the home.
    const passwd* account = getpwuid(getuid());
    if (account != nullptr && account->pw_dir != nullptr && account->pw_dir[0] == '/') {
      home = account->pw_dir;
    }
  }
  if (home.empty()) return {};
  return home + "/.local/state";
}

bool IsFolder(const std::string& os_path) {
  struct stat status {};
  return stat(os_path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

bool CanWriteFolder(const Text& folder) {
  // access() asks as the real user, with the file system's read-only state included.
  if (access(ToOsPath(folder).c_str(), W_OK | X_OK) == 0) return true;
  return errno != EACCES && errno != EROFS && errno != EPERM;
}

std::optional<Text> MirrorFolder(const Text& folder) {
  std::string state = StateHome();
  if (state.empty()) return std::nullopt;
  while (state.size() > 1 && state.back() == '/') state.pop_back();
  std::string mirror = state + "/orvanta";
  const std::string os_folder = ToOsPath(folder);
  if (os_folder != "/") mirror += os_folder;
  return FromOsPath(mirror);
}

void CreateFolders(const Text& folder) {
  const std::string os_folder = ToOsPath(folder);
  if (IsFolder(os_folder)) return;
  // Each folder from the top down; those that exist stay as they are, new ones are the user's
  // alone, as the base directory rules ask of the state folder.
  for (std::size_t end = os_folder.find('/', 1);; end = os_folder.find('/', end + 1)) {
    const std::string part = os_folder.substr(0, end);
    if (!part.empty() && part.back() != '/' && !IsFolder(part)) {
      if (mkdir(part.c_str(), 0700) != 0 && !(errno == EEXIST && IsFolder(part))) {
        ThrowFileError("Cannot create the folder", part, "", errno == EEXIST ? ENOTDIR : errno);
      }
    }
    if (end == std::string::npos) break;
  }
}

bool IsFile(const Text& path) {
  struct stat status {};
  return stat(ToOsPath(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsOthersFile(const Text& path) { return FindOwner(ToOsPath(path)).owner == FileOwner::kOther; }

bool IsUsableFile(const Text& path) {
  const std::string os_path = ToOsPath(path);
  struct stat status {};
  return stat(os_path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         static_cast<std::uint64_t>(status.st_size) <= line_files::kLargestFile &&
         faccessat(AT_FDCWD, os_path.c_str(), R_OK, AT_EACCESS) == 0;
}

void WriteNote(const Text& path) {
  const std::string os_path = ToOsPath(path);
  const int note = open(os_path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (note < 0) ThrowFileError("Cannot create", os_path, "", errno);
  close(note);
}

bool SameName(const Text& a, const Text& b) { return a == b; }

}  // namespace platform::user_store
