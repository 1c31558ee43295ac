// What each system answers for the per-user store (user_store.h): one implementation file per
// system, user_store_linux.cpp and user_store_win32.cpp. Folders are given without a trailing
// separator, as ProgramFolder() gives them.
#pragma once

#include <optional>

#include "platform/text/text.h"

namespace platform::user_store {

// Whether the user may create and replace files in `folder`, decided the way the system itself
// decides for this user. A folder that cannot be examined counts as writable, so that the error
// of the real operation on it is the one that the user sees.
bool CanWriteFolder(const Text& folder);

// Whether `path` is a file that the user must not change in place: another user's, or one that
// another user's link leads to, or anything of another user's that is not a file (a folder, a
// named pipe), or a file of the user's with other names (POSIX); or one that the user has no
// right to change (Windows: the administrator's file in a folder where users may only add files
// of their own). Nothing there, or a path that cannot be examined, is not.
bool IsOthersFile(const Text& path);

// Whether `path` can serve as a line file at all: a regular file (through links) that the user
// may read and that is no larger than the largest line file.
bool IsUsableFile(const Text& path);

// Makes the empty note file `path` (hidden on Windows), or leaves it as it is; never through a
// link on POSIX. Raises a RuntimeError that names it when it cannot.
void WriteNote(const Text& path);

// The folder that mirrors `folder` for this user, or nothing when the user has no home to keep
// it in. The mirror need not exist yet.
std::optional<Text> MirrorFolder(const Text& folder);

// Makes `folder` and whatever folders above it are missing, private to the user. Raises a
// RuntimeError that names the folder that cannot be made.
void CreateFolders(const Text& folder);

// Whether `path` is a regular file (through a symbolic link).
bool IsFile(const Text& path);

// Whether two names in one folder name the same file (Windows ignores letter case).
bool SameName(const Text& a, const Text& b);

}  // namespace platform::user_store
