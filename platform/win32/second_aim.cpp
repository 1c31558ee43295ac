/*
 * Aims at the next whole second of a FILETIME clock and counts the milliseconds left, rounded up.
 */
#include "platform/win32/second_aim.h"

namespace platform::win32 {

std::uint32_t SecondAim::AimAfter(std::int64_t now) {
  aim_ = (now / kUnitsPerSecond + 1) * kUnitsPerSecond;
  return WaitFrom(now);
}

std::uint32_t SecondAim::WaitFrom(std::int64_t now) const {
  if (Due(now)) return 0;
  // Adding kUnitsPerMs - 1 rounds up, so 1 unit left still gives a 1 ms wait.
  return static_cast<std::uint32_t>((aim_ - now + kUnitsPerMs - 1) / kUnitsPerMs);
}

}  // namespace platform::win32
