// The file services the system calls on, in the shape of the Windows runtime that it was written
// for: one shared directory listing, file attributes, numbered sequential line files and the
// program's folder.
//
// Paths may use '\' or '/' as separators; each system gets its own (and messages show it).
// On POSIX, paths and file names are UTF-8 on the OS side whatever the locale (see os_path.h);
// on Windows they are the system's UTF-16. Only the contents of line files go through the
// user's code page. A path that holds a NUL character is refused. Every OS error is raised as a
// platform::RuntimeError whose message names the file, the operation and the system's reason,
// e.g.
//   Cannot open "/x/setting.dat" for writing: Permission denied
//
// An installed copy: a file directly inside ProgramFolder(), while the user cannot write that
// folder, is written to the user's own copy in a per-user mirror of the folder. Reading and the
// listing take the user's copy in place of the folder's file of the same name, and the folder's
// own file where the user has none (see user_store.h). Errors name the file really used.
#pragma once

#include "platform/text/text.h"

namespace platform {

// Starts the process's one shared listing of `pattern` (a path whose last component may hold the
// wildcards '*' and '?') and returns the first matching name, without its folder, or an empty
// text when nothing matches. Only files are listed: no folders and no hidden files. Read-only
// files are listed. On POSIX the wildcards match case-sensitively (see wildcard.h), hidden files
// are names that start with '.', and a symbolic link counts as what it points to (one that leads
// nowhere, or where the user may not look, is not listed). On Windows the
// system matches the pattern as its own listings do, and hidden and system files are not listed.
// Names come in the order the OS gives them. A folder that does not exist, and an empty last
// component ("folder\"), give no name; other OS errors raise. The names are taken when the listing
// starts, so later changes to the folder do not show.
Text Dir(const Text& pattern);
// The next name of the listing started last, or an empty text when there is none (also when
// no listing was started).
Text Dir();

// Clears the read-only, hidden, system and archive attributes: afterwards the owner may write
// the file. Nothing else about the file changes (on POSIX hidden is a matter of the name, there
// is no system or archive mark, and a symbolic link is followed). In the folder of an installed
// copy this changes the user's own copy; a file that only the folder holds is left as it is,
// since writing it creates the user's copy instead.
void ClearAttributes(const Text& path);

enum class FileMode { kInput, kOutput };

// The lowest file number (1 to 255) that is not open. It stays free until a file is opened on it,
// so a call nested in a yield gets another number only once the outer call has opened its file.
int FreeFile();
// Opens `path` on file number `handle`; several files may be open at once on different numbers.
// kInput reads an existing file: its content is taken in whole here, so a later change to the
// file does not show in the lines still to be read; a file larger than 1 MiB is refused as too
// large. kOutput saves the file whole: each line goes to the OS as it is written, into a
// temporary file beside it that takes the file's place at Close, so that until then, and after a
// failed write, the file keeps its old content. It never writes through another user's link or
// into another user's file (POSIX). Texts go through the user's code page (see
// platform/text/text.h). Opening a number that is already open raises.
void Open(const Text& path, FileMode mode, int handle);
// True when no more bytes can be read from the input file `handle`.
bool Eof(int handle);
// Reads one line. A line ends at CR LF or at a lone CR; a lone LF belongs to the line. A line
// end at the very end of the file is consumed with the last line, so it adds no empty line.
// Reading past the end raises.
Text LineInput(int handle);
// Writes the text followed by CR LF.
void PrintLine(int handle, const Text& line);
// Closes the file and frees its number, also when the OS reports an error, which then raises.
// For kOutput this puts the saved file in place, unless a write to it failed or the close comes
// from the clean-up of an error on its way.
void Close(int handle);

// The folder that holds the running program file, with symbolic links resolved, without a
// trailing separator (except a root folder: "/", or "C:\" on Windows).
Text ProgramFolder();

// Makes ProgramFolder() answer `folder` instead; an empty text restores the real folder. Tests
// use it to keep setting files out of the folder of the test program.
void SetProgramFolderForTesting(const Text& folder);

}  // namespace platform
