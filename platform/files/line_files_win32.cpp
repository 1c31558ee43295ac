// The Windows side of numbered line files: whole-file reads, and saves through a temporary file
// that MoveFileExW puts in place.
#include <windows.h>

#include <string>

#include "platform/files/line_files_os.h"
#include "platform/files/os_error.h"
#include "platform/files/sharing_retry_win32.h"
#include "platform/files/unique_handle_win32.h"
#include "platform/files/wide_path.h"
#include "platform/files/windows_error.h"

namespace platform::line_files {
namespace {

// Others may read and write the file while we have it open, as with the runtime's own files.
constexpr DWORD kShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE ToHandle(std::intptr_t file) { return reinterpret_cast<HANDLE>(file); }

HANDLE OpenShared(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                  DWORD attributes) {
  HANDLE file = INVALID_HANDLE_VALUE;
  RetryWhileShared([&] {
    file = CreateFileW(path.c_str(), access, share, nullptr, disposition, attributes, nullptr);
    return file != INVALID_HANDLE_VALUE;
  });
  return file;
}

// A hidden name beside the file, which no listing shows and no pattern of a setting file
// matches, so that one left by a crash is never read in the file's place. The process and a
// counter keep two saves, in one process or in two, apart.
std::wstring TemporaryName(const std::wstring& target) {
  static unsigned counter = 0;
  const std::size_t cut = target.rfind(L'\\');
  const std::wstring folder = cut == std::wstring::npos ? L"" : target.substr(0, cut + 1);
  const std::wstring name = target.substr(folder.size()).substr(0, 200);
  return folder + L"~" + name + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(++counter) + L".tmp";
}

}  // namespace

std::string ReadWholeFile(const Text& path, const std::string& os_path) {
  const UniqueHandle file(OpenShared(ToWidePath(path), GENERIC_READ, kShareMode | FILE_SHARE_DELETE,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  if (file.get() == INVALID_HANDLE_VALUE) {
    ThrowWindowsError("Cannot open", os_path, " for reading", GetLastError());
  }
  // Only a file on a disk: a device or a pipe may never end, or wait for ever.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    ThrowFileError("Cannot open", os_path, " for reading", "It is not a file on a disk");
  }
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.get(), &size) &&
      static_cast<std::uint64_t>(size.QuadPart) > kLargestFile) {
    ThrowTooLarge(os_path);
  }
  std::string content;
  char buffer[65536];
  for (;;) {
    DWORD count = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &count, nullptr)) {
      ThrowWindowsError("Cannot read", os_path, "", GetLastError());
    }
    if (count == 0) break;
    content.append(buffer, count);
    if (content.size() > kLargestFile) ThrowTooLarge(os_path);
  }
  return content;
}

Output CreateForWriting(const Text& path, const std::string& os_path, std::string_view detail) {
  const std::wstring target = ToWidePath(path);
  // A folder, or a hidden, system or read-only file, is not replaced, as an open for writing
  // would not replace it: the caller clears the marks first where it means to.
  constexpr DWORD kKept = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                          FILE_ATTRIBUTE_READONLY;
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & kKept) != 0) {
    ThrowWindowsError("Cannot open", os_path, detail, ERROR_ACCESS_DENIED);
  }
  const std::wstring temporary = TemporaryName(target);
  const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    return {reinterpret_cast<std::intptr_t>(file), Text(temporary.begin(), temporary.end()), path};
  }
  const DWORD error = GetLastError();
  if (error != ERROR_ACCESS_DENIED || attributes == INVALID_FILE_ATTRIBUTES) {
    ThrowWindowsError("Cannot open", os_path, detail, error);
  }
  // A folder that takes no new file, around a file that the user may write: the file itself is
  // written, as it comes.
  const HANDLE in_place =
      OpenShared(target, GENERIC_WRITE, kShareMode, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
  if (in_place == INVALID_HANDLE_VALUE) {
    ThrowWindowsError("Cannot open", os_path, detail, GetLastError());
  }
  return {reinterpret_cast<std::intptr_t>(in_place), {}, path};
}

void WriteAll(const Output& file, const std::string& os_path, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD count = 0;
    const DWORD chunk = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
    if (!WriteFile(ToHandle(file.handle), bytes.data(), chunk, &count, nullptr)) {
      ThrowWindowsError("Cannot write", os_path, "", GetLastError());
    }
    bytes.remove_prefix(count);
  }
}

void CommitOutput(const Output& file, const std::string& os_path) {
  if (file.temporary.empty()) {
    if (!CloseHandle(ToHandle(file.handle))) {
      ThrowWindowsError("Cannot close", os_path, "", GetLastError());
    }
    return;
  }
  const std::wstring temporary = ToWidePath(file.temporary);
  const std::wstring target = ToWidePath(file.target);
  if (!FlushFileBuffers(ToHandle(file.handle))) {
    const DWORD error = GetLastError();
    DiscardOutput(file);
    ThrowWindowsError("Cannot write", os_path, "", error);
  }
  if (!CloseHandle(ToHandle(file.handle))) {
    const DWORD error = GetLastError();
    DeleteFileW(temporary.c_str());
    ThrowWindowsError("Cannot close", os_path, "", error);
  }
  // The saved file is plain, as the store leaves it.
  SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
  const bool moved = RetryWhileShared([&] {
    return MoveFileExW(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  });
  if (!moved) {
    const DWORD error = GetLastError();
    DeleteFileW(temporary.c_str());
    ThrowWindowsError("Cannot save", os_path, "", error);
  }
}

void DiscardOutput(const Output& file) noexcept {
  CloseHandle(ToHandle(file.handle));
  if (!file.temporary.empty()) DeleteFileW(ToWidePath(file.temporary).c_str());
}

}  // namespace platform::line_files
