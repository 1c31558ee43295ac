// The per-user store of an installed copy.
//
// A program installed where its user cannot write (a package's /usr/bin, a protected program
// folder on Windows) still keeps its files "beside itself", as a portable copy does. For a file
// directly inside ProgramFolder(), and only while the user cannot write that folder, the file
// services read and write the user's own copy in a private mirror of the folder instead:
//   Linux:    $XDG_STATE_HOME/orvanta/<the folder's absolute path>
//             ($XDG_STATE_HOME defaults to ~/.local/state)
//   Windows:  %LOCALAPPDATA%\VirtualStore\<the folder's path without its drive>,
//             where Windows' own file virtualization puts such files
// The folder's own file stays the default: where the user has no copy, reading and listing see
// the file that the folder holds, so an administrator can ship a start position. A writable
// folder keeps everything in the folder itself, exactly as a portable copy does, except:
// - another user's file there (or one that another user's link leads to) is never changed: the
//   user's own place goes to the user's copy, and one that cannot serve at all (a private file,
//   one past the size limit) is taken as absent;
// - where the folder took no new file of the user's at a save although the user may write it,
//   the place went to the user's copy, and a note beside the copy keeps that copy serving.
//
// The rules live here, independent of the system; user_store_hooks.h is the little that each
// system answers for them.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/text/text.h"

namespace platform {

// The file that reading `path` reads: the user's copy where the path is redirected and the user
// has one, else `path` itself.
Text PathToRead(const Text& path);

// The file that writing `path` creates or empties: the user's copy where the path is redirected
// (its folders are made first, private to the user), else `path` itself. Raises when the path is
// redirected but the user has no home folder to keep the copy in.
Text PathToWrite(const Text& path);

// The file whose attributes a ClearAttributes of `path` changes. Where the path is redirected,
// that is the user's copy; when the user has none, the answer is empty: the folder's own file
// belongs to whoever may write the folder, it stays as it is, and the next save goes to a new
// copy of the user's, which is writable anyway.
std::optional<Text> PathToChange(const Text& path);

// Where a save of `path`, a file directly inside the program's folder that is not redirected
// already, goes when the folder takes no new file of ours after all: the user's copy, with the
// note that keeps it serving from now on (its folders made first). Nothing where the path is not
// such a file or the user has no home for the copy. Raises naming the store when it cannot be
// made.
std::optional<Text> PathToWriteWhenRefused(const Text& path);

// The names that a listing of `pattern` gives: `list_folder(pattern)`, the folder's own names
// in the order the system gives them; where the pattern's folder is redirected, followed by the
// names of the user's copies that the folder does not hold (`list_folder` on the mirror), so each
// name comes once, and reading it reads the user's copy (PathToRead). A mirror that cannot be
// listed counts as empty: the folder's own files still serve, and a save names the problem.
// Another user's file in the program's folder that cannot serve as a file is not listed.
std::vector<Text> ListWithUserCopies(
    const Text& pattern, const std::function<std::vector<Text>(const Text&)>& list_folder);

}  // namespace platform
