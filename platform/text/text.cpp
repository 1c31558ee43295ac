#include "platform/text/text.h"

#include "platform/text/utf.h"

namespace platform {

using utf::AppendUtf16;
using utf::AppendUtf8;
using utf::ForEachCodePoint;
using utf::kReplacement;

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t cp) { AppendUtf8(out, cp); });
  return out;
}

Text FromUtf8(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t cp = 0;
    const std::size_t length = utf::DecodeUtf8(utf8, cp);
    // A malformed sequence costs one replacement character and one byte, so decoding resumes
    // at the next byte.
    AppendUtf16(out, length > 0 ? cp : kReplacement);
    utf8.remove_prefix(length > 0 ? length : 1);
  }
  return out;
}

}  // namespace platform
