/*
 * Checks UsableAreas, which cuts each monitor down to the part that lies inside the work area when
 * one is given, and otherwise returns the monitors whole, one area per monitor in their order.
 */
#include "platform/fltk/screen_areas.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::desktop {
namespace {

TEST(UsableAreas, EachMonitorLessWhatTheWorkAreaLeavesOut) {
  const std::vector<PixelArea> monitors = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* name;
    bool has_work_area;
    PixelArea work_area;
    std::vector<PixelArea> expected;
  };
  // In the top-panel case, the work area runs from row 32 to 1080, so the second monitor, 1024
  // rows high, keeps rows 32 to 1024, which is 992 rows.
  const Case cases[] = {
      {"no work area: whole monitors", false, {}, monitors},
      {"a top panel across both",
       true,
       {0, 32, 3200, 1048},
       {{0, 32, 1920, 1048}, {1920, 32, 1280, 992}}},
      {"a work area of the first monitor alone leaves the second whole",
       true,
       {0, 0, 1920, 1040},
       {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UsableAreas(monitors, c.has_work_area ? &c.work_area : nullptr), c.expected)
        << c.name;
  }
}

}  // namespace
}  // namespace platform::desktop
