// The Windows side of numbered line files: whole-file reads, and saves through a temporary file
// that MoveFileExW puts in place.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/files/line_files_os.h"
#include "platform/files/os_error.h"
#include "platform/files/save_temporaries_win32.h"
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

// Whether the error of a new file's creation says that the folder takes no new file of ours, as
// opposed to a path that leads nowhere (a missing folder).
bool TakesNoNewFile(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_FILE_EXISTS ||
         error == ERROR_ALREADY_EXISTS || error == ERROR_WRITE_PROTECT ||
         error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

// Writes a save into the file itself: the whole new content in one write over the old, then the
// rest of the old cut off, so that a program killed on the way leaves the old content or the new
// lines at the start of the file, never an empty file.
void CommitInPlace(const Output& file, const std::string& os_path) {
  const UniqueHandle owner(ToHandle(file.handle));
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(owner.get(), start, nullptr, FILE_BEGIN)) {
    ThrowWindowsError("Cannot write", os_path, "", GetLastError());
  }
  std::string_view bytes = file.pending;
  while (!bytes.empty()) {
    DWORD count = 0;
    const DWORD chunk = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
    if (!WriteFile(owner.get(), bytes.data(), chunk, &count, nullptr)) {
      ThrowWindowsError("Cannot write", os_path, "", GetLastError());
    }
    bytes.remove_prefix(count);
  }
  if (!SetEndOfFile(owner.get()) || !FlushFileBuffers(owner.get())) {
    ThrowWindowsError("Cannot write", os_path, "", GetLastError());
  }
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
  save_temporaries::RemoveStale(target);
  std::wstring temporary;
  const HANDLE file = save_temporaries::Create(target, temporary);
  if (file != INVALID_HANDLE_VALUE) {
    return Output::ThroughTemporary(reinterpret_cast<std::intptr_t>(file),
                                    Text(temporary.begin(), temporary.end()), path);
  }
  DWORD error = GetLastError();
  if (!TakesNoNewFile(error)) ThrowWindowsError("Cannot open", os_path, detail, error);
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    // A folder that takes no new file, around a file that the user may write: the file itself,
    // without emptying it first.
    const HANDLE in_place =
        OpenShared(target, GENERIC_WRITE, kShareMode, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (in_place != INVALID_HANDLE_VALUE) {
      return Output::InPlace(reinterpret_cast<std::intptr_t>(in_place), path);
    }
    error = GetLastError();
  }
  throw FolderRefusedError(
      FileErrorMessage("Cannot open", os_path, detail, WindowsErrorMessage(error)));
}

void WriteAll(Output& file, const std::string& os_path, std::string_view bytes) {
  if (file.in_place) {
    file.pending += bytes;
    return;
  }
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
  if (file.in_place) {
    CommitInPlace(file, os_path);
    return;
  }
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
  const bool moved = RetryRenameWhileHeld([&] {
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
