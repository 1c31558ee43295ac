// Whose file a path names, on POSIX. The file services read whatever the user may read, but
// change a mode or write bytes only in the user's own regular file, reached only through the
// user's own symbolic links: in a folder that others may write too, another user could otherwise
// plant a link named like our file that points at one of the user's own files, and have the sign
// unprotect it or overwrite it.
#pragma once

#include <string>

namespace platform {

enum class FileOwner {
  kNone,  // nothing there yet (or nothing we can see): a save creates it
  kUser,  // a regular file of the user's with no other name, through the user's own links if any
  // Not the user's to change: anything of another user's (a file, a folder, a named pipe), a
  // link on the way that another user owns, or a file of the user's that has other names too
  // (hard links), which another user may have made to any file of the user's that they can see
  // where the system lets them (fs.protected_hardlinks=0).
  kOther,
  kNotRegular,  // the user's own folder or named pipe, or a device: the OS's own errors apply
};

struct OwnedPath {
  FileOwner owner = FileOwner::kNone;
  // The path with every symbolic link on the way followed (up to the one that another user owns,
  // for kOther): where a save puts the file, so that the user's own link keeps pointing at it.
  std::string final_path;
  // For kOther: what makes it so, as a save's error message says it ("it is another user's
  // file").
  const char* why = "";
};

// Follows `os_path` as the kernel would, link by link, looking at who owns each one. The effective
// user is the user: root counts other accounts' files as theirs, not its own.
OwnedPath FindOwner(const std::string& os_path);

}  // namespace platform
