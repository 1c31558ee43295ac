// The code page of line files on Windows: the system's ANSI code page (CP_ACP), through the
// system's own conversions, so a file reads and writes as other Windows programs see it.
#include <windows.h>

#include <climits>

#include "platform/text/text.h"

namespace platform {
namespace {

const wchar_t* Wide(std::u16string_view text) {
  return reinterpret_cast<const wchar_t*>(text.data());
}

int Length(std::size_t size) {
  // Line files hold short lines; a text beyond INT_MAX characters cannot be passed in one call.
  return size > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
}

}  // namespace

std::string ToCodePage(std::u16string_view text) {
  if (text.empty()) return {};
  // Without best fit an unmappable character becomes '?' rather than a look-alike (an accented
  // letter would otherwise come back as its plain letter, a different text). UTF-8 as the ANSI
  // code page maps everything and takes neither flag nor default character.
  const bool utf8 = GetACP() == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const char* default_char = utf8 ? nullptr : "?";
  const int length = Length(text.size());
  const int size =
      WideCharToMultiByte(CP_ACP, flags, Wide(text), length, nullptr, 0, default_char, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, flags, Wide(text), length, out.data(), size, default_char, nullptr);
  return out;
}

Text FromCodePage(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Bytes that the code page cannot decode become the system's replacement character.
  const int length = Length(bytes.size());
  const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
  Text out(static_cast<std::size_t>(size), u'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(out.data()),
                      size);
  return out;
}

}  // namespace platform
