// What the numbered line files need from the system: a whole file read at once, and a save that
// puts the new content in place whole. The file-number table and the line format are the same on
// every system (line_files.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/app/app.h"
#include "platform/text/text.h"

namespace platform::line_files {

// The largest line file that is read: far above any real setting file, and far below what would
// cost the user noticeable memory or time. A larger file ends in an error that says so.
inline constexpr std::uint64_t kLargestFile = std::uint64_t{1} << 20;
// Raises the error for a file past kLargestFile, naming the file.
[[noreturn]] void ThrowTooLarge(const std::string& os_path);

// `path` is the file as the caller named it; `os_path` is the form that error messages show.
// Every failure raises a RuntimeError that names the operation and the file. A file larger than
// kLargestFile is refused, and so is a named pipe or a socket (POSIX; it is not read at all),
// and on Windows anything but a file on a disk.
std::string ReadWholeFile(const Text& path, const std::string& os_path);

// A save under way. The bytes go to a temporary file beside the file saved, which takes the
// file's place in one step at CommitOutput, so that the file holds either its old content or
// the new one, whole, whatever happens in between: a crash, a full disk, another copy of the
// program saving the same file. The temporary file's name is unpredictable, so that nobody can
// take it beforehand. Where the folder takes no new file but the user's own file there may be
// written, the new content is kept until CommitOutput and then written over the old in one write
// and the rest cut off, so that a program killed on the way leaves the old content or the new
// one at the start of the file. Where the system offers neither (the user's own named pipe or a
// device), the file itself is written, as it comes.
struct Output {
  std::intptr_t handle = -1;
  Text temporary;         // empty when the file itself is written
  Text target;            // the file that the save replaces, after the user's own links
  bool in_place = false;  // the file itself, written whole at CommitOutput from `pending`
  std::string pending;

  static Output ThroughTemporary(std::intptr_t handle, Text temporary, Text target) {
    Output output;
    output.handle = handle;
    output.temporary = std::move(temporary);
    output.target = std::move(target);
    return output;
  }
  static Output InPlace(std::intptr_t handle, Text target) {
    Output output;
    output.handle = handle;
    output.target = std::move(target);
    output.in_place = true;
    return output;
  }
  static Output AsItComes(std::intptr_t handle) {
    Output output;
    output.handle = handle;
    return output;
  }
};

// Raised by CreateForWriting when the folder takes no new file (no temporary file could be made
// there) and the file cannot be written in place either: the caller may know another place for
// it. The message is the error the user sees where there is none.
class FolderRefusedError : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
};

// Starts a save of `path`. Refuses to write through a link that another user owns, into another
// user's file, or into a file with other names (POSIX). Temporary files that earlier saves of
// the same file left behind when they were killed are removed first, where they are the user's
// own and their program has ended.
Output CreateForWriting(const Text& path, const std::string& os_path, std::string_view detail);
void WriteAll(Output& file, const std::string& os_path, std::string_view bytes);
// Flushes the bytes to the disk and puts the file in place. Releases the handle in every case
// and leaves no temporary file; raises afterwards when the system reports an error.
void CommitOutput(const Output& file, const std::string& os_path);
// Drops a save that went wrong: the file keeps its old content. Never raises.
void DiscardOutput(const Output& file) noexcept;

}  // namespace platform::line_files
