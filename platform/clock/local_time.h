// The local time of the current instant, in the system's time zone as it stands now. Shared by
// the clock's readings of the time and the date.
#pragma once

#include <ctime>

namespace platform {

// The current instant (the clock source's, or the system's) broken down in the local time zone.
// A change of the zone (the TZ variable, or the zone file that it or the system names) counts
// from the next second on: a clock that reads every second shows it at its next tick.
std::tm LocalNow();

}  // namespace platform
