// The screens' usable areas on Windows: each monitor's work area, less the task bar and the
// desktop toolbars that stand over it always on top, under which the sign could be neither seen
// nor reached. The main monitor comes first.
#pragma once

#include <vector>

#include "platform/view/pixel_rect.h"

namespace platform::win32 {

std::vector<view::PixelRect> ReadUsableAreas();

}  // namespace platform::win32
