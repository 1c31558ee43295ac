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

// The system's zone is a link, as /etc/localtime is, to a file in another folder: the link is
// put in place anew when the zone is set, and the file it leads to changes when the zone rules
// are updated. Each is seen at the next tick.
TEST_F(ZoneChange, AZoneBehindALinkFollowsTheLinkAndTheFileItLeadsTo) {
  const fs::path rules = folder_ / "rules";
  fs::create_directories(rules / "Area");
  const fs::path link = folder_ / "localtime";
  enum class Change { kLinkPutInPlace, kFileRenamedOver, kFileRewritten };
  struct Step {
    Change change;
    const char* file;  // in the rules folder
    const char* zone;  // the rules it gets, for a change of the file
    int hour;
  };
  const Step steps[] = {
      {Change::kFileRewritten, "Area/First", "Europe/Berlin", 10},
      {Change::kFileRewritten, "Area/Second", "Asia/Tokyo", 10},  // not the zone in use
      {Change::kLinkPutInPlace, "Area/Second", nullptr, 18},
      {Change::kFileRenamedOver, "Area/Second", "America/New_York", 4},
      {Change::kFileRewritten, "Area/Second", "Europe/Berlin", 10},
  };
  std::ofstream(rules / "Area" / "First", std::ios::binary) << Zone("Asia/Tokyo");
  std::ofstream(rules / "Area" / "Second", std::ios::binary) << Zone("America/New_York");
  fs::create_symlink(rules / "Area" / "First", link);
  setenv("TZ", (":" + link.string()).c_str(), 1);
  Tick();
  ASSERT_EQ(CurrentTime().hour, 18);
  for (const Step& step : steps) {
    const fs::path file = rules / step.file;
    switch (step.change) {
      case Change::kLinkPutInPlace:
        fs::create_symlink(file, folder_ / "new-link");
        fs::rename(folder_ / "new-link", link);
        break;
      case Change::kFileRenamedOver:
        std::ofstream(rules / "Area" / "new", std::ios::binary) << Zone(step.zone);
        fs::rename(rules / "Area" / "new", file);
        break;
      case Change::kFileRewritten:
        std::ofstream(file, std::ios::binary | std::ios::trunc) << Zone(step.zone);
        break;
    }
    Tick();
    EXPECT_EQ(CurrentTime().hour, step.hour) << step.file;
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
