/*
 * Turns Windows error codes into readable reasons for file error messages: WindowsErrorMessage
 * asks the system for the code's text, and ThrowWindowsError raises it through ThrowFileError.
 */
#include <windows.h>

#include "platform/files/os_error.h"
#include "platform/files/windows_error.h"
#include "platform/text/text.h"

namespace platform {
std::string WindowsErrorMessage(unsigned long error_code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error_code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // When the system has no text for the code, the reason falls back to the code's number.
  if (length == 0 || buffer == nullptr) {
    return "System error " + std::to_string(error_code);
  }
  // FormatMessageW allocated the buffer, so its text is copied out first and only then given back
  // with LocalFree.
  Text message(reinterpret_cast<const char16_t*>(buffer), length);
  LocalFree(buffer);
  while (!message.empty() &&
         (message.back() == u'\r' || message.back() == u'\n' || message.back() == u' ')) {
    message.pop_back();  // the line break that ends every system message
  }
  return ToUtf8(message);
}

void ThrowWindowsError(std::string_view action, const std::string& os_path, std::string_view detail,
                       unsigned long error_code) {
  ThrowFileError(action, os_path, detail, WindowsErrorMessage(error_code));
}

}  // namespace platform
