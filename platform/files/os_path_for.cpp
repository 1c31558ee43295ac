// The checked byte path that every file operation starts from, the same on every system.
#include "platform/files/os_error.h"
#include "platform/files/os_path.h"

namespace platform {

std::string OsPathFor(std::u16string_view path, std::string_view action, std::string_view detail) {
  std::string os_path = ToOsPath(path);
  if (os_path.find('\0') != std::string::npos) {
    ThrowFileError(action, os_path, detail, "The path holds a NUL character");
  }
  return os_path;
}

}  // namespace platform
