// Paths as the Windows file calls take them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The path in Windows form: '/' becomes '\', the rest is the same UTF-16 text.
std::wstring ToWidePath(std::u16string_view path);

}  // namespace platform
