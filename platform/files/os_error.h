// The runtime errors that the file services raise when the OS refuses an operation.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The message "<action> "<os_path>"<detail>: <reason>" that the errors below carry.
std::string FileErrorMessage(std::string_view action, const std::string& os_path,
                             std::string_view detail, std::string_view reason);

// Raises a RuntimeError "<action> "<os_path>"<detail>: <reason of error_number>", for example
// Cannot open "/x/setting.dat" for writing: Permission denied.
[[noreturn]] void ThrowFileError(std::string_view action, const std::string& os_path,
                                 std::string_view detail, int error_number);

// The same with a reason of our own in place of the OS's.
[[noreturn]] void ThrowFileError(std::string_view action, const std::string& os_path,
                                 std::string_view detail, std::string_view reason);

}  // namespace platform
