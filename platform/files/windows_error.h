// The runtime errors that the file services raise when Windows refuses an operation.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The system's own text for an error code that GetLastError() gave, in the user's language.
std::string WindowsErrorMessage(unsigned long error_code);

// Raises a RuntimeError "<action> "<os_path>"<detail>: <the system's message for error_code>",
// where error_code is what GetLastError() gave, for example
//   Cannot open "C:\x\setting.dat" for writing: Access is denied.
[[noreturn]] void ThrowWindowsError(std::string_view action, const std::string& os_path,
                                    std::string_view detail, unsigned long error_code);

}  // namespace platform
