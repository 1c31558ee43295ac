// The replaceable source of the current instant, shared by the system clocks.
#pragma once

#include <ctime>
#include <functional>

namespace platform {

// Empty while the system clock serves.
std::function<std::time_t()>& ClockSource();

}  // namespace platform
