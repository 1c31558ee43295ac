// The Windows file attributes of a test file, read and set the way Explorer does.
#pragma once

#include <windows.h>

#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/text/text.h"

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

// The system's own text for an error code, as the user reads it.
inline std::string SystemMessage(DWORD error) {
  wchar_t text[512] = {};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                 text, static_cast<DWORD>(std::size(text)), nullptr);
  std::wstring message(text);
  while (!message.empty() &&
         (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
    message.pop_back();
  }
  return platform::ToUtf8(platform::Text(message.begin(), message.end()));
}

}  // namespace orvanta_test
