// What the tests need from the system, in one form for Linux and Windows: a fresh private
// folder, a changed environment variable, a German C library locale, and the system's words
// for a missing folder.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/text/text.h"

namespace orvanta_test {

// Creates a new, empty folder under the system's temporary folder, named <prefix>-<random>.
inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path folder =
        base / (prefix + "-" + std::to_string(random() % 1'000'000'000));
    std::error_code error;
    // create_directory is false for a folder that exists already: someone else's, try again.
    if (std::filesystem::create_directory(folder, error)) return folder;
    if (error) throw std::system_error(error, "cannot create " + folder.string());
  }
  throw std::runtime_error("no free name for a temporary folder under " + base.string());
}

inline void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  setenv(name, value, 1);
#endif
}

// A locale whose decimal separator is a comma, by the name the C library knows it by.
inline const char* GermanLocale() {
#ifdef _WIN32
  return "German_Germany.1252";
#else
  return "de_DE.UTF-8";
#endif
}

#ifdef _WIN32
// The system's own text for an error code, as the user reads it.
inline std::string SystemMessage(unsigned long error) {
  wchar_t text[512] = {};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                 text, 512, nullptr);
  platform::Text message(text, text + wcslen(text));
  while (!message.empty() &&
         (message.back() == u'\n' || message.back() == u'\r' || message.back() == u' ')) {
    message.pop_back();
  }
  return platform::ToUtf8(message);
}
#endif

// The reason that the system gives for a path whose folder does not exist.
inline std::string MissingFolderReason() {
#ifdef _WIN32
  return SystemMessage(ERROR_PATH_NOT_FOUND);
#else
  return "No such file or directory";
#endif
}

}  // namespace orvanta_test
