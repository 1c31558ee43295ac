// The POSIX side of numbered line files: whole-file reads, and saves through a temporary file
// that rename(2) puts in place.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/files/file_owner.h"
#include "platform/files/line_files_os.h"
#include "platform/files/os_error.h"
#include "platform/files/os_path.h"
#include "platform/files/save_temporaries_posix.h"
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
  // The listing never gives one, but the name may have been swapped since: a read would wait
  // for as long as the program at the other end writes nothing.
  if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
    ThrowFileError(kOpenAction, os_path, " for reading",
                   "it is a named pipe or a socket, not a file");
  }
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

// Whether the error of a new file's creation says that the folder takes no new file of ours, as
// opposed to a path that leads nowhere (a missing folder, a loop of links).
bool TakesNoNewFile(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == EEXIST ||
         error == ENOSPC || error == EDQUOT || error == EMLINK;
}

// Opens the user's own file for a save in place, or gives -1 with errno set. The name may have
// been swapped since it was looked at: only the same kind of file is written, a regular file of
// the user's with no other name.
int OpenInPlace(const std::string& target) {
  const int descriptor = open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return -1;
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid() ||
      status.st_nlink != 1) {
    close(descriptor);
    errno = EPERM;
    return -1;
  }
  return descriptor;
}

// Writes a save into the file itself: the whole new content in one write over the old, then the
// rest of the old cut off. A program killed before the write leaves the old content, one killed
// after it leaves the new lines at the start of the file (the old file's tail after them, until
// the cut); the file is never empty on the way.
void CommitInPlace(const line_files::Output& file, const std::string& os_path) {
  const UniqueDescriptor owner = AdoptDescriptor(static_cast<int>(file.handle));
  const int descriptor = owner.get().descriptor;
  std::string_view bytes = file.pending;
  for (off_t offset = 0; !bytes.empty();) {
    const ssize_t count = pwrite(descriptor, bytes.data(), bytes.size(), offset);
    if (count < 0) {
      if (errno == EINTR) continue;
      ThrowFileError("Cannot write", os_path, "", errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(count));
    offset += count;
  }
  if (ftruncate(descriptor, static_cast<off_t>(file.pending.size())) != 0) {
    ThrowFileError("Cannot write", os_path, "", errno);
  }
  if (fsync(descriptor) != 0) ThrowFileError("Cannot write", os_path, "", errno);
}

}  // namespace

namespace line_files {

std::string ReadWholeFile(const Text& /*path*/, const std::string& os_path) {
  return platform::ReadWholeFile(os_path);
}

Output CreateForWriting(const Text& /*path*/, const std::string& os_path, std::string_view detail) {
  const OwnedPath owned = FindOwner(os_path);
  if (owned.owner == FileOwner::kOther) ThrowFileError(kOpenAction, os_path, detail, owned.why);
  if (owned.owner == FileOwner::kNotRegular) {
    return Output::AsItComes(
        OpenWithoutWaiting(os_path, O_WRONLY | O_CREAT | O_TRUNC, os_path, detail));
  }

  const std::string& target = owned.final_path;
  struct stat old {};
  const bool replaces = owned.owner == FileOwner::kUser && stat(target.c_str(), &old) == 0;
  // A read-only file stays unwritten, as an open for writing would leave it.
  if (replaces && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
    ThrowFileError(kOpenAction, os_path, detail, EACCES);
  }
  save_temporaries::RemoveStale(target);
  std::string temporary;
  const int descriptor = save_temporaries::Create(target, temporary);
  if (descriptor >= 0) {
    if (replaces) KeepAccess(descriptor, old);
    return Output::ThroughTemporary(descriptor, FromOsPath(temporary), FromOsPath(target));
  }
  int error = errno;
  if (!TakesNoNewFile(error)) ThrowFileError(kOpenAction, os_path, detail, error);
  if (replaces) {
    // A folder that takes no new file (the user's own link into a read-only folder, say),
    // around a file that the user may write: the file itself, without emptying it first.
    const int in_place = OpenInPlace(target);
    if (in_place >= 0) return Output::InPlace(in_place, FromOsPath(target));
    error = errno;
  }
  throw FolderRefusedError(
      FileErrorMessage(kOpenAction, os_path, detail, std::generic_category().message(error)));
}

void WriteAll(Output& file, const std::string& os_path, std::string_view bytes) {
  if (file.in_place) {
    file.pending += bytes;
    return;
  }
  platform::WriteAll(static_cast<int>(file.handle), os_path, bytes);
}

void CommitOutput(const Output& file, const std::string& os_path) {
  const int descriptor = static_cast<int>(file.handle);
  if (file.in_place) {
    CommitInPlace(file, os_path);
    return;
  }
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
