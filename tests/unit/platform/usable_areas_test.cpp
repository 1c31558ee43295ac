/*
 * Checks that UsableAreas returns one rectangle per monitor, in order: the monitor clipped to the
 * work area where they overlap, and the whole monitor where there is no work area or it does not
 * reach that monitor.
 */
#include "platform/view/usable_areas.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace platform::view {
namespace {

TEST(UsableAreas, EachMonitorLessWhatTheWorkAreaLeavesOut) {
  const std::vector<PixelRect> monitors = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* name;
    std::optional<PixelRect> work_area;
    std::vector<PixelRect> expected;
  };
  // Rectangles are x, y, width, height, so the panel case meets the second monitor's rows 0 to
  // 1024 in rows 32 to 1024, giving height 992.
  const Case cases[] = {
      {"no work area: whole monitors", std::nullopt, monitors},
      {"a top panel across both",
       PixelRect{0, 32, 3200, 1048},
       {{0, 32, 1920, 1048}, {1920, 32, 1280, 992}}},
      {"a work area of the first monitor alone leaves the second whole",
       PixelRect{0, 0, 1920, 1040},
       {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}}},
  };
  for (const Case& c : cases) EXPECT_EQ(UsableAreas(monitors, c.work_area), c.expected) << c.name;
}

}  // namespace
}  // namespace platform::view
