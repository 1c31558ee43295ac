// The local time on Linux, following changes of the system's time zone while the program runs.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <utility>

#include "platform/clock/clock_source.h"
#include "platform/clock/local_time.h"
#include "platform/clock/zone_file_watch_linux.h"

namespace platform {
namespace {

// The file that holds the zone's rules: /etc/localtime unless TZ names a file of its own. A zone
// that TZ names by name or by rule has no file worth watching; TZ's text is watched then.
const char* ZoneFile(const char* tz) {
  if (tz == nullptr) return "/etc/localtime";
  if (*tz == ':') ++tz;
  return *tz == '/' ? tz : nullptr;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// What the time zone was last worked out from. Setting the zone (timedatectl set-timezone)
// replaces /etc/localtime, or the link to it; the C library reads the file once and then keeps
// the zone for the life of the process. While the folders on the way to the zone file stay
// quiet, checking costs one getenv and one read of an empty inotify queue; after any stir there,
// or where nothing can be watched, the file's stat tells.
class ZoneWatch {
 public:
  // True when the zone may differ from the one last seen (and always the first time).
  bool Changed() {
    const char* tz = std::getenv("TZ");
    const char* file = ZoneFile(tz);
    const bool same_tz = seen_ && (tz != nullptr) == tz_set_ && (tz == nullptr || tz_ == tz);
    if (!same_tz) cannot_watch_ = false;
    if (file == nullptr) {
      watch_.Stop();
      if (same_tz) return false;
    } else {
      if (same_tz && watch_.Quiet()) return false;
      // Watched afresh before the file is looked at, so that a change just after the look shows
      // at the next tick.
      if (!cannot_watch_) cannot_watch_ = !watch_.Watch(file);
    }
    struct stat now {};
    const bool file_found = file != nullptr && stat(file, &now) == 0;
    const bool same = same_tz && file_found == file_found_ && (!file_found || SameFile(now, file_));
    if (same) return false;
    seen_ = true;
    tz_set_ = tz != nullptr;
    tz_ = tz != nullptr ? tz : "";
    file_found_ = file_found;
    file_ = now;
    return true;
  }

 private:
  bool seen_ = false;
  bool tz_set_ = false;
  std::string tz_;
  bool file_found_ = false;
  struct stat file_ {};
  ZoneFileWatch watch_;
  bool cannot_watch_ = false;  // for the TZ last seen
};

// Makes the C library read the zone afresh. glibc's tzset looks at /etc/localtime again by
// itself when TZ is unset, but with TZ set it reads again only when TZ's text changed, so a zone
// file that TZ names is read again by passing through another zone.
void ReloadZone() {
  if (const char* tz = std::getenv("TZ"); tz != nullptr && ZoneFile(tz) != nullptr) {
    const std::string kept = tz;
    setenv("TZ", "UTC0", 1);
    tzset();
    setenv("TZ", kept.c_str(), 1);
  }
  tzset();
}

// The local time of the last second asked for, and the time zone it was worked out in.
struct LastLocalTime {
  std::time_t when = 0;
  const char* zone_names[2] = {nullptr, nullptr};
  long zone_offset = 0;
  int zone_has_dst = 0;
  std::tm local{};
  bool valid = false;

  bool Holds(std::time_t now) const {
    return valid && when == now && zone_names[0] == tzname[0] && zone_names[1] == tzname[1] &&
           zone_offset == timezone && zone_has_dst == daylight;
  }
};

}  // namespace

std::tm LocalNow() {
  const std::time_t now = ClockSource()   ? ClockSource()()
                          : HeldInstant() ? *HeldInstant()
                                          : std::time(nullptr);
  // A tick reads the time and then the date, nearly always within one second: the local time
  // of a second, and whether the zone changed, are worked out once. A zone that someone else
  // set with tzset counts at once.
  thread_local ZoneWatch zone;
  thread_local LastLocalTime last;
  if ((!last.valid || last.when != now) && zone.Changed()) ReloadZone();
  if (!last.Holds(now)) {
    std::tm local{};
    localtime_r(&now, &local);
    last = LastLocalTime{now, {tzname[0], tzname[1]}, timezone, daylight, local, true};
  }
  return last.local;
}

}  // namespace platform
