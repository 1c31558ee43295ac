// What the numbered line files need from the system: a whole file read at once, and a save that
// puts the new content in place whole. The file-number table and the line format are the same on
// every system (line_files.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/text.h"

namespace platform::line_files {

// The largest line file that is read: far above any real setting file, and far below what would
// cost the user noticeable memory or time. A larger file ends in an error that says so.
inline constexpr std::uint64_t kLargestFile = std::uint64_t{1} << 20;
// Raises the error for a file past kLargestFile, naming the file.
[[noreturn]] void ThrowTooLarge(const std::string& os_path);

// `path` is the file as the caller named it; `os_path` is the form that error messages show.
// Every failure raises a RuntimeError that names the operation and the file. A file larger than
// kLargestFile, and on Windows anything but a file on a disk, is refused.
std::string ReadWholeFile(const Text& path, const std::string& os_path);

// A save under way. The bytes go to a temporary file beside the file saved, which takes the
// file's place in one step at CommitOutput, so that the file holds either its old content or
// the new one, whole, whatever happens in between: a crash, a full disk, another copy of the
// program saving the same file. Where the system offers no such step (a named pipe, a device,
// a folder that takes no new file), the file itself is written, as it comes.
struct Output {
  std::intptr_t handle = -1;
  Text temporary;  // empty when the file itself is written
  Text target;     // the file that the save replaces, after the user's own links
};

// Starts a save of `path`. Refuses to write through a link that another user owns or into
// another user's file.
Output CreateForWriting(const Text& path, const std::string& os_path, std::string_view detail);
void WriteAll(const Output& file, const std::string& os_path, std::string_view bytes);
// Flushes the bytes to the disk and puts the file in place. Releases the handle in every case
// and leaves no temporary file; raises afterwards when the system reports an error.
void CommitOutput(const Output& file, const std::string& os_path);
// Drops a save that went wrong: the file keeps its old content. Never raises.
void DiscardOutput(const Output& file) noexcept;

}  // namespace platform::line_files
