// The double-click rule: the same button again within the desktop's time and distance.
#include "platform/view/double_clicks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::view {
namespace {

// Both limits are inclusive: 500 ms apart still pairs. The press at (54,46) is 4 pixels off on
// each axis, about 5.7 diagonally, yet pairs, so the limit applies per axis. The wrapped times are
// 256 + 16 = 272 ms apart by unsigned subtraction.
TEST(DoubleClicksTest, TheSecondPressMustComeSoonCloseAndWithTheSameButton) {
  struct Press {
    int button;
    std::uint32_t time;
    int x;
    int y;
    bool double_click;
  };
  const struct {
    const char* what;
    std::vector<Press> presses;
  } cases[] = {
      {"quick pair", {{1, 1000, 50, 50, false}, {1, 1200, 50, 50, true}}},
      {"at the time limit", {{1, 1000, 50, 50, false}, {1, 1500, 50, 50, true}}},
      {"0.8 s apart", {{1, 1000, 50, 50, false}, {1, 1800, 50, 50, false}}},
      {"at the distance limit", {{1, 1000, 50, 50, false}, {1, 1100, 54, 46, true}}},
      {"too far", {{1, 1000, 50, 50, false}, {1, 1100, 55, 50, false}}},
      {"other button", {{1, 1000, 50, 50, false}, {3, 1100, 50, 50, false}}},
      {"a third press starts anew",
       {{1, 1000, 50, 50, false}, {1, 1100, 50, 50, true}, {1, 1200, 50, 50, false}}},
      {"a late second press is the first of a new pair",
       {{1, 1000, 50, 50, false}, {1, 2000, 50, 50, false}, {1, 2100, 50, 50, true}}},
      {"the display's clock wraps",
       {{1, 0xFFFFFF00u, 50, 50, false}, {1, 0x00000010u, 50, 50, true}}},
  };
  const DoubleClickRule rule;  // 500 ms, 4 pixels
  for (const auto& c : cases) {
    // A fresh DoubleClicks for each case, so no earlier press can pair with this case's first.
    DoubleClicks clicks;
    for (std::size_t n = 0; n < c.presses.size(); ++n) {
      const Press& p = c.presses[n];
      // Press returns true only for the press that completes a pair. That press is then used up,
      // so a third press must start a new pair.
      EXPECT_EQ(clicks.Press(p.button, p.time, p.x, p.y, rule), p.double_click)
          << c.what << ", press " << n + 1;
    }
  }
}

// 1400 ms and 8 pixels apart would fail the default 500 ms and 4 pixel rule. The rule passed to
// Press alone decides.
TEST(DoubleClicksTest, TheDesktopsRuleDecides) {
  DoubleClicks clicks;
  const DoubleClickRule slow{1500, 10};
  EXPECT_FALSE(clicks.Press(1, 1000, 50, 50, slow));
  EXPECT_TRUE(clicks.Press(1, 2400, 58, 42, slow));
}

}  // namespace
}  // namespace platform::view
