// The directory listing on Windows. The system matches the wildcards itself, as every Windows
// program's listing does (case-blind, and "*.*" matches names without a dot too).

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/files/listing_os.h"
#include "platform/files/os_error.h"
#include "platform/files/os_path.h"
#include "platform/files/wide_path.h"
#include "platform/files/windows_error.h"

namespace platform {
namespace {

struct FindCloser {
  void operator()(HANDLE find) const { FindClose(find); }
};

constexpr std::string_view kListAction = "Cannot list";

// The listing shows what a plain file listing shows: no folders, and neither hidden nor system
// files. Read-only and archived files are listed.
bool Listed(const WIN32_FIND_DATAW& entry) {
  constexpr DWORD kNotListed =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  return (entry.dwFileAttributes & kNotListed) == 0;
}

bool MeansNoMatch(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_NO_MORE_FILES || error == ERROR_DIRECTORY;
}

}  // namespace

std::vector<Text> ListMatchingFiles(const Text& pattern) {
  // "folder\" names no file, and an empty pattern matches nothing.
  if (pattern.empty() || pattern.back() == u'\\' || pattern.back() == u'/') return {};
  const std::string os_pattern = OsPathFor(pattern, kListAction, "");

  WIN32_FIND_DATAW entry{};
  HANDLE find = FindFirstFileExW(ToWidePath(pattern).c_str(), FindExInfoBasic, &entry,
                                 FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) {
    // A folder that does not exist holds no matching file; that is no error.
    const DWORD error = GetLastError();
    if (MeansNoMatch(error)) return {};
    ThrowWindowsError(kListAction, os_pattern, "", error);
  }
  const std::unique_ptr<void, FindCloser> closer(find);

  std::vector<Text> names;
  do {
    if (Listed(entry)) names.emplace_back(reinterpret_cast<const char16_t*>(entry.cFileName));
  } while (FindNextFileW(find, &entry));
  const DWORD error = GetLastError();
  if (error != ERROR_NO_MORE_FILES) ThrowWindowsError(kListAction, os_pattern, "", error);
  return names;
}

}  // namespace platform
