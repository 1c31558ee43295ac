// The local time follows a change of the time zone while the program runs, at the next tick.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/clock/clock.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The clock stands at 2026-12-11 09:05:07 UTC and goes on a second at each tick: 18 o'clock in
// Tokyo, 4 in New York, 10 in Berlin. The zone comes from a zone file of the test's own, named by
// TZ, which the test replaces the way a change of the system's zone replaces /etc/localtime.
class ZoneChange : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("orvanta-zone-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    const char* tz = std::getenv("TZ");
    saved_tz_ = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
    SetClockSource([this] { return now_; });
  }
  void TearDown() override {
    SetClockSource({});
    if (saved_tz_) {
      setenv("TZ", saved_tz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    fs::remove_all(folder_);
  }
  static std::string Zone(const char* name) {
    return FileBytes(fs::path("/usr/share/zoneinfo") / name);
  }

  void Tick() { ++now_; }

  fs::path folder_;
  std::optional<std::string> saved_tz_;
  std::time_t now_ = 1796979907;
};

TEST_F(ZoneChange, AReplacedZoneFileCountsAtTheNextTick) {
  const fs::path zone = folder_ / "localtime";
  struct Step {
    const char* zone;
    bool in_place;  // written over the old file rather than put in its place
    int hour;
  };
  const Step steps[] = {
      {"Asia/Tokyo", false, 18},
      {"America/New_York", false, 4},  // a new file renamed over the old one
      {"Europe/Berlin", true, 10},     // the old file rewritten
      {"Asia/Tokyo", true, 18},
  };
  for (const Step& step : steps) {
    const std::string bytes = Zone(step.zone);
    ASSERT_FALSE(bytes.empty()) << "no zone file " << step.zone;
    if (step.in_place) {
      std::ofstream(zone, std::ios::binary | std::ios::trunc) << bytes;
    } else {
      std::ofstream(folder_ / "new", std::ios::binary) << bytes;
      fs::rename(folder_ / "new", zone);
    }
    if (&step == &steps[0]) setenv("TZ", (":" + zone.string()).c_str(), 1);
    Tick();
    EXPECT_EQ(CurrentTime().hour, step.hour) << step.zone;
    EXPECT_EQ(CurrentDate().day, 11) << step.zone;
  }
}

TEST_F(ZoneChange, ANewTzValueCountsAtTheNextTickWithoutAnyoneCallingTzset) {
  const struct {
    const char* tz;
    int hour;
  } steps[] = {{"UTC0", 9}, {"JST-9", 18}, {"EST5", 4}, {"UTC0", 9}};
  for (const auto& step : steps) {
    setenv("TZ", step.tz, 1);
    Tick();
    EXPECT_EQ(CurrentTime().hour, step.hour) << step.tz;
  }
}

}  // namespace
}  // namespace platform
