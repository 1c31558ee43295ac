/*
 * Raises failed file operations as RuntimeErrors carrying FileErrorMessage's text; the errno
 * overload takes its reason from std::generic_category and passes it to the text overload.
 */
#include "platform/files/os_error.h"

#include <system_error>

#include "platform/app/app.h"

namespace platform {

void ThrowFileError(std::string_view action, const std::string& os_path, std::string_view detail,
                    int error_number) {
  ThrowFileError(action, os_path, detail, std::generic_category().message(error_number));
}

std::string FileErrorMessage(std::string_view action, const std::string& os_path,
                             std::string_view detail, std::string_view reason) {
  // The detail follows the closing quote with no space, so it must bring its own, as " for
  // reading" does.
  std::string message(action);
  message += " \"";
  message += os_path;
  message += '"';
  message += detail;
  message += ": ";
  message += reason;
  return message;
}

void ThrowFileError(std::string_view action, const std::string& os_path, std::string_view detail,
                    std::string_view reason) {
  throw RuntimeError(FileErrorMessage(action, os_path, detail, reason));
}

}  // namespace platform
