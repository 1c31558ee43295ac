// The temporary files that a save writes before they take the file's place
// (line_files_win32.cpp): their names, and the clean-up of those that killed saves left behind.
#pragma once

#include <windows.h>

#include <string>

namespace platform::save_temporaries {

// Creates a new hidden temporary file beside `target` for writing, and gives its handle, or
// INVALID_HANDLE_VALUE with GetLastError() set. Its name, "~<name>.<process>-<16 random hex
// digits>.tmp", is hidden, matches no setting file's pattern, and cannot be guessed, so that
// another user cannot take it beforehand in a folder where users may add files.
HANDLE Create(const std::wstring& target, std::wstring& temporary);

// Removes the temporary files that saves of `target` left behind when they were killed before
// they took the file's place: only the user's own files with no other name, whose process has
// ended, and that nothing has touched for a minute. Another user's, or a link, is never touched.
// Errors are ignored: a file left behind is only a file left behind.
void RemoveStale(const std::wstring& target);

}  // namespace platform::save_temporaries
