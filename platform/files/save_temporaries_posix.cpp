#include "platform/files/save_temporaries_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <memory>
#include <random>
#include <string_view>

namespace platform::save_temporaries {
namespace {

// Far longer than any save takes.
constexpr std::time_t kStaleAfterSeconds = 60;
// Each try has a fresh random name: more than a few failures mean something else is wrong.
constexpr int kAttempts = 8;

struct FolderAndName {
  std::string folder;  // with its trailing '/', or empty for the current folder
  std::string name;
};

FolderAndName Split(const std::string& target) {
  const std::size_t cut = target.rfind('/');
  if (cut == std::string::npos) return {"", target};
  return {target.substr(0, cut + 1), target.substr(cut + 1)};
}

// What every temporary name of `name` starts with. Short enough that the extra characters never
// make the name too long for the file system.
std::string Prefix(const std::string& name) { return "." + name.substr(0, 200) + "."; }

std::uint64_t RandomNumber() {
  std::uint64_t number = 0;
  if (getrandom(&number, sizeof number, 0) == static_cast<ssize_t>(sizeof number)) return number;
  // A kernel without getrandom: the C++ library's source reads the system's instead.
  std::random_device device;
  return (std::uint64_t{device()} << 32) ^ device();
}

std::string Hex(std::uint64_t number) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, number >>= 4)
    text[static_cast<std::size_t>(i)] = kDigits[number & 15];
  return text;
}

// The process that made a temporary name, from "<process>-<hex digits>.tmp" after the prefix, or
// 0 when the rest is not of that form.
pid_t MakerOf(std::string_view rest) {
  constexpr std::string_view kEnd = ".tmp";
  if (!rest.ends_with(kEnd)) return 0;
  rest.remove_suffix(kEnd.size());
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
  long long process = 0;
  for (const char c : rest.substr(0, dash)) {
    if (c < '0' || c > '9' || process > 1'000'000'000) return 0;
    process = process * 10 + (c - '0');
  }
  for (const char c : rest.substr(dash + 1)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
  }
  return static_cast<pid_t>(process);
}

bool ProcessHasEnded(pid_t process) { return kill(process, 0) != 0 && errno == ESRCH; }

struct DirCloser {
  void operator()(DIR* folder) const { closedir(folder); }
};

}  // namespace

int Create(const std::string& target, std::string& temporary) {
  const FolderAndName parts = Split(target);
  int descriptor = -1;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temporary = parts.folder + Prefix(parts.name) + std::to_string(getpid()) + "-" +
                Hex(RandomNumber()) + ".tmp";
    descriptor =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) break;
  }
  return descriptor;
}

void RemoveStale(const std::string& target) {
  const FolderAndName parts = Split(target);
  const std::string prefix = Prefix(parts.name);
  const std::unique_ptr<DIR, DirCloser> folder(
      opendir(parts.folder.empty() ? "." : parts.folder.c_str()));
  if (!folder) return;
  const uid_t user = geteuid();
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(folder.get())) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const pid_t maker = MakerOf(name.substr(prefix.size()));
    if (maker <= 0 || maker == getpid()) continue;
    struct stat status {};
    if (fstatat(dirfd(folder.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(status.st_mode) || status.st_uid != user || status.st_nlink != 1) continue;
    if (now - status.st_mtime < kStaleAfterSeconds || !ProcessHasEnded(maker)) continue;
    unlinkat(dirfd(folder.get()), entry->d_name, 0);
  }
}

}  // namespace platform::save_temporaries
