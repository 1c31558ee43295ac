// Windows names files in UTF-16 and separates folders with '\'. The byte form of a path (see
// os_path.h) serves only error messages here, so it is the Windows form in UTF-8.
#include <windows.h>

#include "platform/files/os_path.h"
#include "platform/files/wide_path.h"

namespace platform {

namespace {

// Past this length the plain Win32 path calls fail: MAX_PATH less the room that CreateDirectoryW
// keeps for an 8.3 file name.
constexpr std::size_t kLongestPlainPath = MAX_PATH - 12;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// "C:\..." or "\\server\share\...", but not "\\?\..." or "\\.\...", which are taken as they are.
bool IsFullyQualified(const std::wstring& path) {
  if (path.size() >= 3 && path[1] == L':' && IsSeparator(path[2])) return true;
  return path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] != L'?' &&
         path[2] != L'.';
}

}  // namespace

std::wstring ToWidePath(std::u16string_view path) {
  std::wstring wide(path.begin(), path.end());
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  if (wide.size() < kLongestPlainPath || !IsFullyQualified(wide)) return wide;
  // A long path goes to the system as it stands, "\\?\" first, which takes away the system's
  // own clean-up of "." and ".." parts: do that here first.
  std::wstring full(wide.size() + 1, L'\0');
  const DWORD length =
      GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return wide;
  full.resize(length);
  if (full.size() >= 2 && IsSeparator(full[0]) && IsSeparator(full[1])) {
    return L"\\\\?\\UNC\\" + full.substr(2);
  }
  return L"\\\\?\\" + full;
}

std::string ToOsPath(std::u16string_view path) {
  Text windows_form(path);
  for (char16_t& c : windows_form) {
    if (c == u'/') c = u'\\';
  }
  return ToUtf8(windows_form);
}

Text FromOsPath(std::string_view bytes) { return FromUtf8(bytes); }

}  // namespace platform
