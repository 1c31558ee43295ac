#include "platform/view/usable_areas.h"

namespace platform::view {

std::vector<PixelRect> UsableAreas(const std::vector<PixelRect>& monitors,
                                   const std::optional<PixelRect>& work_area) {
  std::vector<PixelRect> usable;
  for (const PixelRect& monitor : monitors) {
    // A desktop may give one work area for all its monitors, which is then at best their
    // bounding box less the panels. One that sets it from one monitor alone knows nothing of
    // the others: there the whole monitor counts.
    const PixelRect cut = work_area ? Intersection(monitor, *work_area) : PixelRect{};
    usable.push_back(cut.Empty() ? monitor : cut);
  }
  return usable;
}

}  // namespace platform::view
