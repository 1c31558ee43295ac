// The temporary files that a save writes before they take the file's place (line_files_posix.cpp):
// their names, and the clean-up of those that killed saves left behind.
#pragma once

#include <string>

namespace platform::save_temporaries {

// Creates a new temporary file beside `target`, exclusively and never through a link, and gives
// its descriptor, or -1 with errno set. Its name, ".<name>.<process>-<16 random hex digits>.tmp",
// is hidden, matches no setting file's pattern, and cannot be guessed, so that another user cannot
// take it beforehand in a folder that others may write too.
int Create(const std::string& target, std::string& temporary);

// Removes the temporary files that saves of `target` left behind when they were killed before
// their rename: only the user's own regular files with no other name, whose process has ended,
// and that nothing has touched for a minute (a process in another PID namespace, such as a
// container's, may still be saving). Another user's, or a link, is never touched. Errors are
// ignored: a file left behind is only a file left behind.
void RemoveStale(const std::string& target);

}  // namespace platform::save_temporaries
