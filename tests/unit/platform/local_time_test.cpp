// The local time follows a change of the time zone while the program runs, at the next tick.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "tests/unit/child_run.h"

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
  // The hour that the clock shows now, as text, for answers from a child process.
  static std::string Hour() { return std::to_string(CurrentTime().hour); }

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

// Lines of a text, for the lines that the clock wrote to stderr.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The C library opens the zone's file and reads it to the end: a named pipe held the sign before
// its window opened, for as long as nobody wrote into it, and a device need never end. Such a
// zone is refused before the library sees it, the clock shows UTC, and stderr gets one line that
// names the file. Each case runs in a child, so that a hang fails the case instead of the suite.
TEST_F(ZoneChange, AZoneFileThatIsNoFileIsRefusedAndTheClockShowsUtc) {
  ASSERT_EQ(mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(folder_ / "zones");
  ASSERT_EQ(mkfifo((folder_ / "zones" / "Pipe").c_str(), 0600), 0);
  fs::create_symlink(folder_ / "fifo", folder_ / "link");
  fs::create_directory(folder_ / "folder");
  struct Case {
    std::string tz;
    const char* tzdir;  // nullptr: unset
    std::string file;   // the file the line names
  };
  const std::string fifo = (folder_ / "fifo").string();
  const std::string zones = (folder_ / "zones").string();
  const Case cases[] = {
      {":" + fifo, nullptr, fifo},
      {fifo, nullptr, fifo},
      {":" + (folder_ / "link").string(), nullptr, (folder_ / "link").string()},
      // A zone named without a folder is read from the zone folder that TZDIR names.
      {"Pipe", zones.c_str(), zones + "/Pipe"},
      {":" + (folder_ / "folder").string(), nullptr, (folder_ / "folder").string()},
      {":/dev/null", nullptr, "/dev/null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    const orvanta_test::ChildOutcome outcome = orvanta_test::RunInChild([&] {
      if (c.tzdir != nullptr) setenv("TZDIR", c.tzdir, 1);
      setenv("TZ", c.tz.c_str(), 1);
      std::string hours = Hour();
      Tick();
      return hours + " " + Hour();  // a second tick adds no second line
    });
    ASSERT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.answer, "9 9");
    const std::vector<std::string> lines = Lines(outcome.error_output);
    ASSERT_EQ(lines.size(), 1u) << outcome.error_output;
    EXPECT_NE(lines[0].find("\"" + c.file + "\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("UTC"), std::string::npos) << lines[0];
  }
}

// Makes the child's /etc a folder of the test's own, in a mount namespace of the child's own, so
// that the system's zone can be changed without touching the machine's. Gives the reason when
// the system does not allow it.
std::string PrivateEtc(const fs::path& etc) {
  if (unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace: ") + std::strerror(errno);
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount(etc.c_str(), "/etc", nullptr, MS_BIND, nullptr) != 0) {
    return std::string("cannot mount: ") + std::strerror(errno);
  }
  return "";
}

// The system's zone becomes a named pipe while the sign runs, and a zone file again: UTC with one
// line in between, then the new zone.
TEST_F(ZoneChange, ASystemZoneThatBecomesANamedPipeIsRefusedUntilItIsAFileAgain) {
  const fs::path etc = folder_ / "etc";
  fs::create_directory(etc);
  std::ofstream(etc / "localtime", std::ios::binary) << Zone("Asia/Tokyo");
  ASSERT_EQ(mkfifo((folder_ / "fifo").c_str(), 0644), 0);
  std::ofstream(folder_ / "berlin", std::ios::binary) << Zone("Europe/Berlin");
  const orvanta_test::ChildOutcome outcome = orvanta_test::RunInChild([&] {
    if (std::string why = PrivateEtc(etc); !why.empty()) return "skip: " + why;
    unsetenv("TZ");
    std::string hours = Hour();
    fs::rename(folder_ / "fifo", etc / "localtime");
    Tick();
    hours += " " + Hour();
    Tick();
    hours += " " + Hour();
    fs::rename(folder_ / "berlin", etc / "localtime");
    Tick();
    return hours + " " + Hour();
  });
  if (outcome.answer.starts_with("skip: ")) GTEST_SKIP() << outcome.answer;
  ASSERT_EQ(outcome.failure, "");
  EXPECT_EQ(outcome.answer, "18 9 9 10");
  const std::vector<std::string> lines = Lines(outcome.error_output);
  ASSERT_EQ(lines.size(), 1u) << outcome.error_output;
  EXPECT_NE(lines[0].find("\"/etc/localtime\" is a named pipe"), std::string::npos) << lines[0];
}

// A container's /etc/localtime is often the host's file mounted in its place, and the host
// rewrites that file through its own path, which no watch of /etc sees; a hard link in another
// folder is the same inode reached by another path too. The rewrite counts at the next tick.
TEST_F(ZoneChange, AZoneFileRewrittenThroughAnotherPathCountsAtTheNextTick) {
  enum class Path { kHardLink, kBindMount };
  const fs::path host = folder_ / "host" / "zone";
  const fs::path zone = folder_ / "etc" / "localtime";
  for (const Path path : {Path::kHardLink, Path::kBindMount}) {
    SCOPED_TRACE(path == Path::kHardLink ? "a hard link" : "a bind mount");
    fs::remove_all(folder_ / "host");
    fs::remove_all(folder_ / "etc");
    fs::create_directories(host.parent_path());
    fs::create_directories(zone.parent_path());
    std::ofstream(host, std::ios::binary) << Zone("Asia/Tokyo");
    const orvanta_test::ChildOutcome outcome = orvanta_test::RunInChild([&]() -> std::string {
      if (path == Path::kHardLink) {
        fs::create_hard_link(host, zone);
      } else {
        std::ofstream(zone, std::ios::binary) << "";
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(host.c_str(), zone.c_str(), nullptr, MS_BIND, nullptr) != 0) {
          return std::string("skip: cannot mount: ") + std::strerror(errno);
        }
      }
      setenv("TZ", (":" + zone.string()).c_str(), 1);
      std::string hours = Hour();
      std::ofstream(host, std::ios::binary | std::ios::trunc) << Zone("America/New_York");
      Tick();
      return hours + " " + Hour();
    });
    if (outcome.answer.starts_with("skip: ")) {
      std::cout << outcome.answer << "\n";
      continue;
    }
    ASSERT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.answer, "18 4");
  }
}

}  // namespace
}  // namespace platform
