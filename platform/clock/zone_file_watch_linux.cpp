#include "platform/clock/zone_file_watch_linux.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace platform {
namespace {

// A change of the zone replaces /etc/localtime or the link there; an update of the zone rules
// replaces or rewrites the file the link leads to. A folder watch sees both, for the files in it,
// and sees the folder itself go.
constexpr std::uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                   IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                   IN_ONLYDIR;
// A folder watch sees only what is done through that folder. A container's /etc/localtime is
// often the host's file mounted in its place, and the host rewrites it through its own path; the
// file itself sees every write, whichever path it came through. Reads are not watched: the C
// library reading the zone must not wake the clock.
constexpr std::uint32_t kFileChanges =
    IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
// More links than this on the way to the file is a loop, or no zone file worth following.
constexpr int kMostLinks = 8;

// The folder part of `path`: "." for a bare name, "/" for a name in the root.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

ZoneFileWatch::~ZoneFileWatch() { Stop(); }

void ZoneFileWatch::Stop() {
  if (queue_ >= 0) close(queue_);
  queue_ = -1;
  armed_ = false;
}

bool ZoneFileWatch::Watch(const std::string& file) {
  // A fresh queue drops the old watches and any events still queued for them at once.
  Stop();
  queue_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (queue_ < 0) return false;
  // The file at the end of the links, where there is one. Only a regular file: every write to a
  // device such as /dev/null would wake the clock, and a zone that is no file is refused anyway
  // (the folder watches see a file come in its place). A file that is not there yet is seen
  // coming by its folder's watch.
  struct stat status {};
  if (stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
    inotify_add_watch(queue_, file.c_str(), kFileChanges);
  }
  std::string path = file;
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    const std::string folder = FolderOf(path);
    if (inotify_add_watch(queue_, folder.c_str(), kChanges) < 0) break;
    std::array<char, PATH_MAX> target{};
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    // Not a link, or not there: the folder's watch sees it change or come.
    if (length < 0) {
      armed_ = true;
      return true;
    }
    if (static_cast<std::size_t>(length) == target.size()) break;
    const std::string next(target.data(), static_cast<std::size_t>(length));
    path = next.front() == '/' ? next : folder + "/" + next;
  }
  Stop();
  return false;
}

bool ZoneFileWatch::Quiet() {
  if (!armed_) return false;
  // Only whether anything is queued matters; the queue is drained so that one change is
  // reported once.
  alignas(inotify_event) std::array<char, sizeof(inotify_event) + NAME_MAX + 1> events{};
  bool quiet = true;
  for (;;) {
    const ssize_t got = read(queue_, events.data(), events.size());
    if (got > 0) {
      quiet = false;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return quiet;
    // The queue itself failed: watch again, and meanwhile look at the file.
    Stop();
    return false;
  }
}

}  // namespace platform
