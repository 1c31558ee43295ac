// The forms' texts as the wide strings of the Windows calls: both are UTF-16 on Windows, so a
// text is passed as it is, without a conversion.
#pragma once

#include "platform/text/text.h"

namespace platform::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

inline const wchar_t* Wide(const Text& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

}  // namespace platform::win32
