// The replaceable source of the current instant, shared by the system clocks.
#pragma once

#include <ctime>
#include <functional>
#include <optional>

namespace platform {

// Empty while the system clock serves.
std::function<std::time_t()>& ClockSource();

// The second a view holds (see HeldSecond); empty when none is held.
std::optional<std::time_t>& HeldInstant();

}  // namespace platform
