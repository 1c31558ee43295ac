/*
 * Reads the precise system time as a FILETIME and converts its count of 100 ns ticks since 1601 to
 * nanoseconds since 1970, from one shared function-local instance.
 */
#include <windows.h>

#include "platform/view/clocks.h"

namespace platform::view {
namespace {

class PreciseSystemClock final : public WallClock {
 public:
  std::int64_t NowNanoseconds() override {
    constexpr std::int64_t kEpochTicks = 116'444'736'000'000'000;  // 1601-01-01 to 1970-01-01
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    // The two 32-bit halves joined into one tick count; a reading equal to kEpochTicks gives 0.
    const auto ticks = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    return (ticks - kEpochTicks) * 100;  // ticks of 100 ns
  }
};

}  // namespace

WallClock& SystemWallClock() {
  static PreciseSystemClock clock;
  return clock;
}

}  // namespace platform::view
