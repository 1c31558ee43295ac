// File attributes and the program's folder on Linux, which names the running program file in
// /proc/self/exe.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/files/file_owner.h"
#include "platform/files/files.h"
#include "platform/files/os_error.h"
#include "platform/files/os_path.h"
#include "platform/files/program_folder_override.h"
#include "platform/files/user_store.h"

namespace platform {

void ClearAttributes(const Text& path) {
  constexpr std::string_view kAction = "Cannot clear the attributes of";
  OsPathFor(path, kAction, "");  // a NUL in the path is refused before the store looks at it
  const std::optional<Text> target = PathToChange(path);
  const std::string os_path = OsPathFor(target.value_or(path), kAction, "");
  struct stat status {};
  if (stat(os_path.c_str(), &status) != 0) ThrowFileError(kAction, os_path, "", errno);
  // A default that the folder of an installed copy holds stays as it is: the user may not
  // change it, and the next save goes to the user's own copy, which is writable.
  if (!target) return;
  // Only the user's own file is made writable. Another user's file, or one that another user's
  // link points at, stays as it is: it may be read, and a save refuses to write it.
  const OwnedPath owned = FindOwner(os_path);
  if (owned.owner != FileOwner::kUser) return;
  // Read-only is the owner's missing write permission; hidden and system have no bits to clear.
  if ((status.st_mode & S_IWUSR) != 0) return;
  // Never through a link: the name may have been swapped for one since it was looked at.
  if (fchmodat(AT_FDCWD, owned.final_path.c_str(), (status.st_mode & 07777) | S_IWUSR,
               AT_SYMLINK_NOFOLLOW) != 0) {
    ThrowFileError(kAction, os_path, "", errno);
  }
}

Text ProgramFolder() {
  if (!ProgramFolderOverride().empty()) return ProgramFolderOverride();
  // The kernel gives the program file's real path here, with every symbolic link resolved.
  const std::string link = "/proc/self/exe";
  std::string target(256, '\0');
  for (;;) {
    const ssize_t length = readlink(link.c_str(), target.data(), target.size());
    if (length < 0) ThrowFileError("Cannot find the program file through", link, "", errno);
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      break;
    }
    target.resize(target.size() * 2);  // possibly cut short: try again with more room
  }
  const std::size_t cut = target.rfind('/');
  if (cut == std::string::npos) return FromOsPath(target);
  return FromOsPath(cut == 0 ? std::string("/") : target.substr(0, cut));
}

}  // namespace platform
