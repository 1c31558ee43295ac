// The screens' usable areas: each monitor less what the desktop keeps for its panels.
#pragma once

#include <optional>
#include <vector>

#include "platform/view/pixel_rect.h"

namespace platform::view {

// The monitors, in the order given (primary first, as the reachable-place rule expects), each cut
// to the desktop's work area (`work_area`); a monitor the work area misses altogether keeps its
// whole area.
std::vector<PixelRect> UsableAreas(const std::vector<PixelRect>& monitors,
                                   const std::optional<PixelRect>& work_area);

}  // namespace platform::view
