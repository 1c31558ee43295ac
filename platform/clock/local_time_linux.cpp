// The local time on Linux, following changes of the system's time zone while the program runs.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/clock/clock_source.h"
#include "platform/clock/local_time.h"
#include "platform/clock/zone_file_watch_linux.h"

namespace platform {
namespace {

constexpr const char* kSystemZone = "/etc/localtime";
// Where the C library looks for a zone that TZ names without a folder, unless TZDIR says.
constexpr const char* kZoneFolder = "/usr/share/zoneinfo";
// What TZ holds while the zone the user asked for has no readable file: UTC, as a rule.
constexpr const char* kStandInZone = "UTC0";

// The file that holds the zone's rules: /etc/localtime unless TZ names a file of its own. A zone
// that TZ names by name or by rule has no file worth watching; TZ's text is watched then.
const char* ZoneFile(const char* tz) {
  if (tz == nullptr) return kSystemZone;
  if (*tz == ':') ++tz;
  return *tz == '/' ? tz : nullptr;
}

// Every file that the C library opens for `tz` (TZ's text, null when unset), whatever the text:
// glibc tries a file for a rule such as "JST-9" too (in the zone folder) before it reads the text
// as a rule. An empty TZ means the file "Universal"; a lone ':' means UTC without a file.
std::optional<std::string> FileTheLibraryReads(const char* tz) {
  if (tz == nullptr) return kSystemZone;
  std::string_view name = *tz == '\0' ? "Universal" : tz;
  if (name.front() == ':') name.remove_prefix(1);
  if (name.empty()) return std::nullopt;
  if (name.front() == '/') return std::string(name);
  const char* folder = std::getenv("TZDIR");
  if (folder == nullptr || *folder == '\0') folder = kZoneFolder;
  return std::string(folder) + "/" + std::string(name);
}

// What keeps `file` from being a zone file, or nothing when the C library may read it: a regular
// file, or nothing there at all (the library then reads TZ as a rule, or takes UTC). The library
// opens the file and reads it to the end without a second look: a named pipe would hold the sign
// before its window opens for as long as no program writes into it, and a device may never end.
std::optional<std::string_view> WhatIsNoZoneFile(const std::string& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return std::nullopt;
  if (S_ISFIFO(status.st_mode)) return "a named pipe";
  if (S_ISDIR(status.st_mode)) return "a folder";
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return "a device";
  return "not a regular file";
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// What the time zone was last worked out from. Setting the zone (timedatectl set-timezone)
// replaces /etc/localtime, or the link to it; the C library reads the file once and then keeps
// the zone for the life of the process. While the file and the folders on the way to it stay
// quiet, checking costs one read of an empty inotify queue; after any stir there, or where
// nothing can be watched, the file's stat tells.
class ZoneWatch {
 public:
  // True when the zone that `tz` names may differ from the one last seen (and always the first
  // time). `tz` is TZ's text as the user set it, null when unset.
  bool Changed(const char* tz) {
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

// The zone the C library works in: the one the user asks for (TZ, or the system's zone), or UTC
// where that zone's file is no file. While UTC stands in, TZ holds kStandInZone, so that whatever
// else in the process asks the C library for the zone does not open the file either; the user's
// own TZ comes back as soon as the file is a file again.
class ZoneInUse {
 public:
  // TZ as the user set it: their own text while UTC stands in for it, else TZ's text now. Set
  // TZ anew (anything but the stand-in) and it counts from then on.
  const char* UserTz() {
    const char* tz = std::getenv("TZ");
    if (standing_in_ && tz != nullptr && std::strcmp(tz, kStandInZone) == 0) {
      return user_tz_ ? user_tz_->c_str() : nullptr;
    }
    standing_in_ = false;
    return tz;
  }

  // Makes the C library read the zone that `tz` names afresh.
  void Load(const char* tz) {
    const std::optional<std::string> file = FileTheLibraryReads(tz);
    const std::optional<std::string_view> no_zone_file =
        file ? WhatIsNoZoneFile(*file) : std::nullopt;
    if (no_zone_file) {
      StandIn(tz, *file, *no_zone_file);
      return;
    }
    if (standing_in_) {
      if (tz != nullptr) {
        setenv("TZ", std::string(tz).c_str(), 1);  // a copy: `tz` may be our own text
      } else {
        unsetenv("TZ");
      }
      standing_in_ = false;
    }
    refused_.clear();
    Reload();
  }

 private:
  void StandIn(const char* tz, const std::string& file, std::string_view what) {
    if (!standing_in_) {
      user_tz_ = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
      standing_in_ = true;
    }
    setenv("TZ", kStandInZone, 1);
    tzset();
    // Once for each file that is refused, not at every stir in its folder.
    std::string refused = file + '\n' + std::string(what);
    if (refused == refused_) return;
    refused_ = std::move(refused);
    std::string line = "orvanta: the time zone file \"" + file + "\"";
    if (tz != nullptr) line += std::string(" (TZ=") + tz + ")";
    line += " is " + std::string(what) + ", not a time zone file; the clock shows UTC\n";
    std::fputs(line.c_str(), stderr);
  }

  // glibc's tzset looks at /etc/localtime again by itself when TZ is unset, but with TZ set it
  // reads again only when TZ's text changed, so a zone file that TZ names is read again by
  // passing through another zone.
  static void Reload() {
    if (const char* tz = std::getenv("TZ"); tz != nullptr && ZoneFile(tz) != nullptr) {
      const std::string kept = tz;
      setenv("TZ", kStandInZone, 1);
      tzset();
      setenv("TZ", kept.c_str(), 1);
    }
    tzset();
  }

  bool standing_in_ = false;
  std::optional<std::string> user_tz_;  // while standing in; nothing: TZ was unset
  std::string refused_;                 // the file last refused, and why
};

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
  thread_local ZoneInUse zone;
  thread_local ZoneWatch watch;
  thread_local LastLocalTime last;
  if (!last.valid || last.when != now) {
    const char* tz = zone.UserTz();
    if (watch.Changed(tz)) zone.Load(tz);
  }
  if (!last.Holds(now)) {
    std::tm local{};
    localtime_r(&now, &local);
    last = LastLocalTime{now, {tzname[0], tzname[1]}, timezone, daylight, local, true};
  }
  return last.local;
}

}  // namespace platform
