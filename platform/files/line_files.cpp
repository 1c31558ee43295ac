// Numbered sequential line files: the file-number table and the line format, the same on every
// system. The OS calls are in line_files_<system>.cpp.
//
// A file opened for reading is taken in whole at Open and the OS file is closed at once: a
// later write into the same file, by a call nested in a yield for instance, cannot change what
// the reader goes on reading. A file opened for writing is saved whole: every line goes to the
// OS at once, into a temporary file that takes the file's place at Close (line_files_os.h), so
// a program that ends in the middle of a save, or a save that fails, leaves the old content, and
// two saves of one file never mix their lines.

#include <exception>
#include <map>
#include <optional>
#include <string>

#include "platform/app/app.h"
#include "platform/files/files.h"
#include "platform/files/line_files_os.h"
#include "platform/files/os_error.h"
#include "platform/files/os_path.h"
#include "platform/files/user_store.h"

namespace platform {
namespace {

// As many as the Windows runtime hands out.
constexpr int kHighestFileNumber = 255;

struct OpenFile {
  FileMode mode = FileMode::kInput;
  std::string os_path;
  std::string content;        // kInput: the whole file
  std::size_t position = 0;   // kInput: where the next line starts
  line_files::Output output;  // kOutput
  bool failed = false;        // kOutput: a write failed, the save is dropped
};

std::map<int, OpenFile>& OpenFiles() {
  static std::map<int, OpenFile> files;
  return files;
}

std::string FileNumberText(int handle) { return "File number " + std::to_string(handle); }

OpenFile& FindOpenFile(int handle, FileMode mode) {
  auto found = OpenFiles().find(handle);
  if (found == OpenFiles().end()) throw RuntimeError(FileNumberText(handle) + " is not open");
  if (found->second.mode != mode) {
    throw RuntimeError(FileNumberText(handle) + " is not open for " +
                       (mode == FileMode::kInput ? "reading" : "writing") + " (\"" +
                       found->second.os_path + "\")");
  }
  return found->second;
}

}  // namespace

namespace line_files {

void ThrowTooLarge(const std::string& os_path) {
  ThrowFileError("Cannot read", os_path, "",
                 "The file is too large (more than " + std::to_string(kLargestFile >> 20) +
                     " MiB); a setting file holds a few short lines");
}

}  // namespace line_files

int FreeFile() {
  for (int handle = 1; handle <= kHighestFileNumber; ++handle) {
    if (!OpenFiles().contains(handle)) return handle;
  }
  throw RuntimeError("Too many files are open: no file number is free");
}

void Open(const Text& path, FileMode mode, int handle) {
  const std::string_view detail = mode == FileMode::kInput ? " for reading" : " for writing";
  const std::string os_path = OsPathFor(path, "Cannot open", detail);
  if (handle < 1 || handle > kHighestFileNumber) {
    ThrowFileError("Cannot open", os_path, detail, "Bad file number " + std::to_string(handle));
  }
  if (auto open_file = OpenFiles().find(handle); open_file != OpenFiles().end()) {
    ThrowFileError(
        "Cannot open", os_path, detail,
        FileNumberText(handle) + " is already open for \"" + open_file->second.os_path + "\"");
  }

  // The file of an installed copy may be the user's own copy of it (user_store.h); errors name
  // the file really used.
  const Text used = mode == FileMode::kInput ? PathToRead(path) : PathToWrite(path);
  OpenFile file;
  file.mode = mode;
  file.os_path = OsPathFor(used, "Cannot open", detail);
  if (mode == FileMode::kInput) {
    file.content = line_files::ReadWholeFile(used, file.os_path);
  } else {
    try {
      file.output = line_files::CreateForWriting(used, file.os_path, detail);
    } catch (const line_files::FolderRefusedError&) {
      // The program's folder took no file of ours after all: the user's own store keeps the
      // place, and from now on serves in place of the folder for this file (user_store.h).
      const std::optional<Text> instead = PathToWriteWhenRefused(used);
      if (!instead) throw;
      file.os_path = OsPathFor(*instead, "Cannot open", detail);
      file.output = line_files::CreateForWriting(*instead, file.os_path, detail);
    }
  }
  OpenFiles().emplace(handle, std::move(file));
}

bool Eof(int handle) {
  const OpenFile& file = FindOpenFile(handle, FileMode::kInput);
  return file.position >= file.content.size();
}

Text LineInput(int handle) {
  OpenFile& file = FindOpenFile(handle, FileMode::kInput);
  const std::string& content = file.content;
  if (file.position >= content.size()) {
    ThrowFileError("Cannot read", file.os_path, "", "Input past end of file");
  }
  std::size_t end = content.find('\r', file.position);
  if (end == std::string::npos) end = content.size();
  const std::string_view line(content.data() + file.position, end - file.position);
  file.position = end;
  if (file.position < content.size()) {
    ++file.position;  // the CR
    if (file.position < content.size() && content[file.position] == '\n') ++file.position;
  }
  return FromCodePage(line);
}

void PrintLine(int handle, const Text& line) {
  OpenFile& file = FindOpenFile(handle, FileMode::kOutput);
  std::string bytes = ToCodePage(line);
  bytes += "\r\n";
  try {
    line_files::WriteAll(file.output, file.os_path, bytes);
  } catch (const RuntimeError&) {
    // Part of a line may be on the disk: such a save must never take the file's place.
    file.failed = true;
    throw;
  }
}

void Close(int handle) {
  auto found = OpenFiles().find(handle);
  if (found == OpenFiles().end()) throw RuntimeError(FileNumberText(handle) + " is not open");
  const OpenFile file = std::move(found->second);
  OpenFiles().erase(found);
  // The number is free from here on, whatever the OS says about the close.
  if (file.mode != FileMode::kOutput) return;
  // Closed while an error is on its way, by the clean-up of a save that the error cut short (a
  // failed write, or a handler that raised in a yield): what was written is not the whole file.
  if (file.failed || std::uncaught_exceptions() > 0) {
    line_files::DiscardOutput(file.output);
  } else {
    line_files::CommitOutput(file.output, file.os_path);
  }
}

}  // namespace platform
