// The Windows side of numbered line files: whole-file reads and unbuffered writes through file
// handles.
#include <windows.h>

#include <string>

#include "platform/files/line_files_os.h"
#include "platform/files/wide_path.h"
#include "platform/files/windows_error.h"

namespace platform::line_files {
namespace {

class HandleCloser {
 public:
  explicit HandleCloser(HANDLE handle) : handle_(handle) {}
  HandleCloser(const HandleCloser&) = delete;
  HandleCloser& operator=(const HandleCloser&) = delete;
  ~HandleCloser() { CloseHandle(handle_); }

 private:
  HANDLE handle_;
};

// Others may read and write the file while we have it open, as with the runtime's own files.
constexpr DWORD kShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE ToHandle(OutputHandle file) { return reinterpret_cast<HANDLE>(file); }

}  // namespace

std::string ReadWholeFile(const Text& path, const std::string& os_path) {
  const HANDLE file =
      CreateFileW(ToWidePath(path).c_str(), GENERIC_READ, kShareMode | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ThrowWindowsError("Cannot open", os_path, " for reading", GetLastError());
  }
  HandleCloser closer(file);
  std::string content;
  char buffer[65536];
  for (;;) {
    DWORD count = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &count, nullptr)) {
      ThrowWindowsError("Cannot read", os_path, "", GetLastError());
    }
    if (count == 0) break;
    content.append(buffer, count);
  }
  return content;
}

OutputHandle CreateForWriting(const Text& path, const std::string& os_path,
                              std::string_view detail) {
  // A hidden or system file is not replaced: the system refuses, and the caller clears its
  // attributes first where it means to.
  const HANDLE file = CreateFileW(ToWidePath(path).c_str(), GENERIC_WRITE, kShareMode, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    ThrowWindowsError("Cannot open", os_path, detail, GetLastError());
  return reinterpret_cast<OutputHandle>(file);
}

void WriteAll(OutputHandle file, const std::string& os_path, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD count = 0;
    const DWORD chunk = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
    if (!WriteFile(ToHandle(file), bytes.data(), chunk, &count, nullptr)) {
      ThrowWindowsError("Cannot write", os_path, "", GetLastError());
    }
    bytes.remove_prefix(count);
  }
}

void CloseOutput(OutputHandle file, const std::string& os_path) {
  if (!CloseHandle(ToHandle(file))) ThrowWindowsError("Cannot close", os_path, "", GetLastError());
}

}  // namespace platform::line_files
