/*
 * Backs SystemSteadyClock() with std::chrono::steady_clock, read as nanoseconds since that clock's
 * epoch.
 */
#include "platform/view/clocks.h"

#include <chrono>

namespace platform::view {
namespace {

class SystemClock final : public SteadyClock {
 public:
  std::int64_t NowNanoseconds() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace

SteadyClock& SystemSteadyClock() {
  // Built once, on the first call, and shared by every caller.
  static SystemClock clock;
  return clock;
}

}  // namespace platform::view
