#include "platform/win32/second_aim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace platform::win32 {
namespace {

constexpr std::int64_t kSecond = SecondAim::kUnitsPerSecond;
constexpr std::int64_t kMs = SecondAim::kUnitsPerMs;
// Some second of some day, as a FILETIME count.
constexpr std::int64_t kBoundary = 13'400'000'000 * kSecond;

TEST(SecondAimTest, AimsAtTheNextBoundaryWithoutWakingBeforeIt) {
  struct Case {
    std::int64_t now;
    std::uint32_t wait_ms;
  };
  const Case cases[] = {
      {kBoundary, 1000},               // on a boundary: the next one
      {kBoundary + 1, 1000},           // 100 ns after: the rest rounded up
      {kBoundary + 400 * kMs, 600},    // the phase of the start does not carry over
      {kBoundary + 999 * kMs + 1, 1},  // under a millisecond left: not 0
      {kBoundary - 1, 1},              // just before a boundary: that one
  };
  for (const Case& c : cases) {
    SecondAim aim;
    EXPECT_EQ(aim.AimAfter(c.now), c.wait_ms) << c.now - kBoundary;
    EXPECT_FALSE(aim.Due(c.now));
    EXPECT_TRUE(aim.Due(c.now + c.wait_ms * kMs)) << "the wait ends before the boundary";
  }
}

// Wake-ups that come early or late, as a system timer's do, never show a second twice or skip
// one: an early one waits for the rest, and each tick aims at the boundary after the time it
// reads.
TEST(SecondAimTest, JitteredWakeUpsShowEachSecondOnce) {
  const std::int64_t errors_ms[] = {0, -3, 7, -15, 15, -1, 2, -8, 16, 0, -16, 5};
  SecondAim aim;
  std::int64_t now = kBoundary + 733 * kMs;  // started at some phase
  std::uint32_t wait = aim.AimAfter(now);
  std::vector<std::int64_t> shown;
  int wake_ups = 0;
  for (std::int64_t error : errors_ms) {
    now += wait * kMs + error * kMs;
    ++wake_ups;
    while (!aim.Due(now)) {
      // An early wake-up re-arms for the rest (the system never fires below 10 ms).
      now += std::max<std::int64_t>(aim.WaitFrom(now), 10) * kMs;
      ++wake_ups;
    }
    shown.push_back(now / kSecond);
    wait = aim.AimAfter(now);
  }
  ASSERT_EQ(shown.size(), std::size(errors_ms));
  for (std::size_t n = 1; n < shown.size(); ++n) {
    EXPECT_EQ(shown[n], shown[n - 1] + 1) << "tick " << n;
  }
  EXPECT_EQ(shown.front(), kBoundary / kSecond + 1);
  // An early wake-up costs one more, no more.
  EXPECT_LE(wake_ups, 2 * static_cast<int>(std::size(errors_ms)));
}

}  // namespace
}  // namespace platform::win32
