// The POSIX side of numbered line files: whole-file reads, and saves through a temporary file
// that rename(2) puts in place.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/file_owner.h"
#include "platform/files/line_files_os.h"
#include "platform/files/os_error.h"
#include "platform/files/os_path.h"
#include "platform/files/unique_descriptor.h"

namespace platform {
namespace {

constexpr std::string_view kOpenAction = "Cannot open";

// Opens without waiting: a named pipe would otherwise block the open until another program
// comes to its other end, freezing the sign on the screen. Once open, the descriptor blocks
// again as usual. Errors name `shown_path`, the file as the caller named it.
int OpenWithoutWaiting(const std::string& os_path, int flags, const std::string& shown_path,
                       std::string_view detail) {
  const int descriptor = open(os_path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    struct stat status {};
    if (errno == ENXIO && stat(os_path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode)) {
      ThrowFileError(kOpenAction, shown_path, detail,
                     "it is a named pipe that no program is reading from");
    }
    ThrowFileError(kOpenAction, shown_path, detail, errno);
  }
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return descriptor;
}

std::string ReadWholeFile(const std::string& os_path) {
  const UniqueDescriptor file =
      AdoptDescriptor(OpenWithoutWaiting(os_path, O_RDONLY, os_path, " for reading"));
  const int descriptor = file.get().descriptor;
  struct stat status {};
  if (fstat(descriptor, &status) != 0) ThrowFileError(kOpenAction, os_path, " for reading", errno);
  // Linux lets a folder be opened for reading; only read() would then fail.
  if (S_ISDIR(status.st_mode)) ThrowFileError(kOpenAction, os_path, " for reading", EISDIR);
  if (S_ISREG(status.st_mode) &&
      static_cast<std::uint64_t>(status.st_size) > line_files::kLargestFile) {
    line_files::ThrowTooLarge(os_path);
  }

  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      ThrowFileError("Cannot read", os_path, "", errno);
    }
    if (count == 0) break;
    content.append(buffer, static_cast<std::size_t>(count));
    // A file that grows while it is read, or a device without end.
    if (content.size() > line_files::kLargestFile) line_files::ThrowTooLarge(os_path);
  }
  return content;
}

void WriteAll(int descriptor, const std::string& os_path, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(descriptor, bytes.data(), bytes.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      ThrowFileError("Cannot write", os_path, "", errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

std::string FolderOf(const std::string& os_path) {
  const std::size_t cut = os_path.rfind('/');
  if (cut == std::string::npos) return ".";
  return cut == 0 ? "/" : os_path.substr(0, cut);
}

// A hidden name beside the file, which no listing of the program shows and no pattern of a
// setting file matches, so that one left by a crash is never read in the file's place. The
// process and a counter keep two saves, in one process or in two, apart.
std::string TemporaryName(const std::string& os_path) {
  static unsigned counter = 0;
  const std::size_t cut = os_path.rfind('/');
  const std::string folder = cut == std::string::npos ? "" : os_path.substr(0, cut + 1);
  // Short enough that the extra characters never make the name too long for the file system.
  const std::string name = os_path.substr(folder.size()).substr(0, 200);
  return folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(++counter) +
         ".tmp";
}

// Creates the temporary file, or gives -1 with errno set.
int CreateTemporary(const std::string& target, std::string& temporary) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    temporary = TemporaryName(target);
    const int descriptor =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

// The new file takes over what the user set on the old one: its permissions and its group.
void KeepAccess(int descriptor, const struct stat& old) {
  if (fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Not a member of that group any more: the folder's group is as good.
  }
  fchmod(descriptor, old.st_mode & 07777);
}

void SyncFolder(const std::string& folder) {
  const UniqueDescriptor handle =
      AdoptDescriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The rename is safe on the disk only once the folder is; a file system that cannot sync a
  // folder has done what it can.
  if (handle) fsync(handle.get().descriptor);
}

}  // namespace

namespace line_files {

std::string ReadWholeFile(const Text& /*path*/, const std::string& os_path) {
  return platform::ReadWholeFile(os_path);
}

Output CreateForWriting(const Text& /*path*/, const std::string& os_path, std::string_view detail) {
  const OwnedPath owned = FindOwner(os_path);
  if (owned.owner == FileOwner::kOther) {
    struct stat status {};
    const bool link = lstat(owned.final_path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    ThrowFileError(
        kOpenAction, os_path, detail,
        link ? "it is a symbolic link that another user owns" : "it is another user's file");
  }
  if (owned.owner == FileOwner::kNotRegular) {
    return {OpenWithoutWaiting(os_path, O_WRONLY | O_CREAT | O_TRUNC, os_path, detail), {}, {}};
  }

  const std::string& target = owned.final_path;
  struct stat old {};
  const bool replaces = owned.owner == FileOwner::kUser && stat(target.c_str(), &old) == 0;
  // A read-only file stays unwritten, as an open for writing would leave it.
  if (replaces && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
    ThrowFileError(kOpenAction, os_path, detail, EACCES);
  }
  std::string temporary;
  const int descriptor = CreateTemporary(target, temporary);
  if (descriptor < 0) {
    // A folder that takes no new file, around a file that the user may write: the file itself
    // is written, as it comes.
    if (replaces && (errno == EACCES || errno == EPERM)) {
      return {OpenWithoutWaiting(target, O_WRONLY | O_TRUNC | O_NOFOLLOW, os_path, detail),
              {},
              FromOsPath(target)};
    }
    ThrowFileError(kOpenAction, os_path, detail, errno);
  }
  if (replaces) KeepAccess(descriptor, old);
  return {descriptor, FromOsPath(temporary), FromOsPath(target)};
}

void WriteAll(const Output& file, const std::string& os_path, std::string_view bytes) {
  platform::WriteAll(static_cast<int>(file.handle), os_path, bytes);
}

void CommitOutput(const Output& file, const std::string& os_path) {
  const int descriptor = static_cast<int>(file.handle);
  if (file.temporary.empty()) {
    // Some file systems (NFS among them) report a failed write only here. Linux frees the
    // descriptor even when close fails, so the file number is free either way.
    if (close(descriptor) != 0 && errno != EINTR)
      ThrowFileError("Cannot close", os_path, "", errno);
    return;
  }
  const std::string temporary = ToOsPath(file.temporary);
  const std::string target = ToOsPath(file.target);
  if (fsync(descriptor) != 0) {
    const int error = errno;
    DiscardOutput(file);
    ThrowFileError("Cannot write", os_path, "", error);
  }
  if (close(descriptor) != 0 && errno != EINTR) {
    const int error = errno;
    unlink(temporary.c_str());
    ThrowFileError("Cannot close", os_path, "", error);
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    ThrowFileError("Cannot save", os_path, "", error);
  }
  SyncFolder(FolderOf(target));
}

void DiscardOutput(const Output& file) noexcept {
  close(static_cast<int>(file.handle));
  if (!file.temporary.empty()) unlink(ToOsPath(file.temporary).c_str());
}

}  // namespace line_files
}  // namespace platform
