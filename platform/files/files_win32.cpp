// File attributes and the program's folder on Windows.
#include <windows.h>

#include <optional>

#include "platform/app/app.h"
#include "platform/files/files.h"
#include "platform/files/os_error.h"
#include "platform/files/os_path.h"
#include "platform/files/program_folder_override.h"
#include "platform/files/sharing_retry_win32.h"
#include "platform/files/unique_handle_win32.h"
#include "platform/files/user_store.h"
#include "platform/files/wide_path.h"
#include "platform/files/windows_error.h"

namespace platform {
namespace {

// The folder as the file system names it, whichever way the program was started: its long names
// in place of 8.3 ones ("PROGRA~1"), the real drive in place of a subst drive, so that one copy
// of the program keeps one per-user store. The launched form serves where the system cannot say.
std::wstring FinalFolder(const std::wstring& launched) {
  const UniqueHandle folder(
      CreateFileW(ToWidePath(std::u16string(launched.begin(), launched.end())).c_str(), 0,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (folder.get() == INVALID_HANDLE_VALUE) return launched;
  std::wstring final_path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(folder.get(), final_path.data(),
                                                   static_cast<DWORD>(final_path.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return launched;
    if (length < final_path.size()) {
      final_path.resize(length);
      break;
    }
    final_path.resize(length + 1);
  }
  // "\\?\C:\dir" is "C:\dir", "\\?\UNC\server\share" is "\\server\share"; the file calls put
  // the prefix back where a path is long.
  if (final_path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + final_path.substr(8);
  if (final_path.rfind(L"\\\\?\\", 0) == 0) final_path = final_path.substr(4);
  // A root folder keeps its separator, as above.
  if (final_path.size() == 2 && final_path[1] == L':') final_path += L'\\';
  return final_path;
}

}  // namespace

void ClearAttributes(const Text& path) {
  constexpr std::string_view kAction = "Cannot clear the attributes of";
  OsPathFor(path, kAction, "");  // a NUL in the path is refused before the store looks at it
  const std::optional<Text> target = PathToChange(path);
  const Text& used = target ? *target : path;
  const std::string os_path = OsPathFor(used, kAction, "");
  if (!target) {
    // A default that the protected folder of an installed copy holds stays as it is: the user
    // may not change it, and the next save goes to the user's own copy. It must still exist.
    if (GetFileAttributesW(ToWidePath(used).c_str()) == INVALID_FILE_ATTRIBUTES) {
      ThrowWindowsError(kAction, os_path, "", GetLastError());
    }
    return;
  }
  // Normal is the absence of read-only, hidden, system and archive; the call fails for a file
  // that does not exist, as the caller expects.
  const std::wstring wide = ToWidePath(used);
  if (!RetryWhileShared([&] { return SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL); })) {
    ThrowWindowsError(kAction, os_path, "", GetLastError());
  }
}

Text ProgramFolder() {
  if (!ProgramFolderOverride().empty()) return ProgramFolderOverride();
  std::wstring file(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size()));
    if (length == 0) {
      throw RuntimeError("Cannot find the program file: " + WindowsErrorMessage(GetLastError()));
    }
    if (length < file.size()) {
      file.resize(length);
      break;
    }
    file.resize(file.size() * 2);  // cut short: try again with more room
  }
  const std::size_t cut = file.rfind(L'\\');
  if (cut == std::wstring::npos) return Text(file.begin(), file.end());
  // The root folder keeps its separator: "C:" alone would name the drive's current folder.
  const bool root = cut == 2 && file[1] == L':';
  const std::wstring folder = FinalFolder(file.substr(0, root ? cut + 1 : cut));
  return Text(folder.begin(), folder.end());
}

}  // namespace platform
