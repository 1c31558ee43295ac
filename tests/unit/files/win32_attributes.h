// The Windows file attributes of a test file, read and set the way Explorer does.
#pragma once

#include <windows.h>

#include <filesystem>
#include <stdexcept>

namespace orvanta_test {

inline void SetAttributes(const std::filesystem::path& file, DWORD attributes) {
  if (!SetFileAttributesW(file.c_str(), attributes)) {
    throw std::runtime_error("cannot set the attributes of " + file.string());
  }
}

// The read-only, hidden and system marks. Archive is left out: wine reports it on every file
// and cannot clear it, so only a real Windows could show it.
inline DWORD Marks(const std::filesystem::path& file) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    throw std::runtime_error("cannot read the attributes of " + file.string());
  }
  return attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

}  // namespace orvanta_test
