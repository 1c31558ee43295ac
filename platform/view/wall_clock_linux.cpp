/*
 * Reads CLOCK_REALTIME and folds its seconds and nanoseconds into one count, from a single
 * function-local instance that every caller shares.
 */
#include <ctime>

#include "platform/view/clocks.h"

namespace platform::view {
namespace {

class RealTimeClock final : public WallClock {
 public:
  std::int64_t NowNanoseconds() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // tv_sec is widened to 64 bits before the multiplication, so the product cannot overflow a
    // narrower time_t.
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
  }
};

}  // namespace

WallClock& SystemWallClock() {
  static RealTimeClock clock;
  return clock;
}

}  // namespace platform::view
