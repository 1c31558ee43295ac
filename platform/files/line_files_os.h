// What the numbered line files need from the system: a whole file read at once, and a file
// created for writing that takes each write as it comes. The file-number table and the line
// format are the same on every system (line_files.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/text.h"

namespace platform::line_files {

// The system's handle of a file open for writing.
using OutputHandle = std::intptr_t;

// `path` is the file as the caller named it; `os_path` is the form that error messages show.
// Every failure raises a RuntimeError that names the operation and the file.
std::string ReadWholeFile(const Text& path, const std::string& os_path);
// Creates the file or empties it.
OutputHandle CreateForWriting(const Text& path, const std::string& os_path,
                              std::string_view detail);
void WriteAll(OutputHandle file, const std::string& os_path, std::string_view bytes);
// Releases the handle in every case; raises afterwards when the system reports an error.
void CloseOutput(OutputHandle file, const std::string& os_path);

}  // namespace platform::line_files
