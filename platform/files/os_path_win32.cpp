// Windows names files in UTF-16 and separates folders with '\'. The byte form of a path (see
// os_path.h) serves only error messages here, so it is the Windows form in UTF-8.
#include "platform/files/os_path.h"
#include "platform/files/wide_path.h"

namespace platform {

std::wstring ToWidePath(std::u16string_view path) {
  std::wstring wide(path.begin(), path.end());
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  return wide;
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
