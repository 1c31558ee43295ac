// What the tests need from the system, in one form for Linux and Windows: a fresh private
// folder and a changed environment variable.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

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

}  // namespace orvanta_test
