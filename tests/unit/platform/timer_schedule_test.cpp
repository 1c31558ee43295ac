#include "platform/view/timer_schedule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/forms/form.h"
#include "tests/unit/test_system.h"

namespace platform::view {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;
constexpr std::int64_t kMs = 1'000'000;

class FakeWallClock : public WallClock {
 public:
  std::int64_t NowNanoseconds() override { return now; }
  std::int64_t now = 0;
};

// Records what the schedule asks of the system timers, and fires them when the test says.
class FakeDriver : public TimerDriver {
 public:
  struct Armed {
    int slot;
    std::int64_t delay_ns;
    bool from_last_due;
    bool operator==(const Armed&) const = default;
  };
  void Arm(int slot, std::int64_t delay_ns, bool from_last_due) override {
    armed.push_back({slot, delay_ns, from_last_due});
    EXPECT_FALSE(pending[slot]) << "a second tick armed for slot " << slot;
    pending[slot] = true;
  }
  void Disarm(int slot) override {
    ++disarmed;
    pending[slot] = false;
  }
  // The system timer of `slot` goes off.
  void Fire(TimerSchedule& schedule, int slot) {
    pending[slot] = false;
    schedule.Fired(slot);
  }
  int Waiting() const { return pending[0] + pending[1]; }

  std::vector<Armed> armed;
  int disarmed = 0;
  bool pending[2] = {false, false};
};

// A form whose clock timer records the second the clock read at each tick.
class ClockForm : public Form {
 public:
  explicit ClockForm(int interval_ms = 1000, bool running = true)
      : clock(interval_ms, running, [this] { shown.push_back(ReadSecond()); }),
        other(20, false, [this] { ++other_ticks; }) {
    AddTimer(clock);
    AddTimer(other);
  }
  static std::time_t ReadSecond() {
    const TimeOfDay time = CurrentTime();
    return time.hour * 3600 + time.minute * 60 + time.second;
  }
  Timer clock;
  Timer other;
  std::vector<std::time_t> shown;
  int other_ticks = 0;
};

// The clock reads in UTC here, so a second's time of day is plain to see.
class TimerScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orvanta_test::SetEnvironment("TZ", "UTC");
    tzset();
  }
};

// Slot 0's system timer goes off at `now`.
void FireAt(TimerSchedule& schedule, FakeDriver& driver, FakeWallClock& clock, std::int64_t now) {
  clock.now = now;
  driver.Fire(schedule, 0);
}

TEST_F(TimerScheduleTest, AWholeSecondTimerAimsAtEachNextBoundary) {
  FakeWallClock clock;
  clock.now = 100 * kSecond + 733 * kMs;  // started 733 ms into a second
  FakeDriver driver;
  ClockForm form;
  TimerSchedule schedule(form, driver, clock);
  schedule.Start();
  ASSERT_EQ(driver.armed.size(), 1u);
  EXPECT_EQ(driver.armed.back(), (FakeDriver::Armed{0, 267 * kMs, false}));

  // Wake-ups on time, a little late, and a little early: each one shows the second it was
  // aimed at and aims at the boundary after it, from wherever it woke.
  const struct {
    std::int64_t woke;
    std::time_t shown;
    std::int64_t next_delay;
  } ticks[] = {
      {101 * kSecond, 101, kSecond},
      {102 * kSecond + 3 * kMs, 102, kSecond - 3 * kMs},
      {103 * kSecond - 2 * kMs, 103, kSecond + 2 * kMs},
      {104 * kSecond - 16 * kMs, 104, kSecond + 16 * kMs},
      {105 * kSecond + 900 * kMs, 105, 100 * kMs},
  };
  for (const auto& tick : ticks) {
    FireAt(schedule, driver, clock, tick.woke);
    EXPECT_EQ(form.shown.back(), tick.shown) << "woke at " << tick.woke;
    EXPECT_EQ(driver.armed.back(), (FakeDriver::Armed{0, tick.next_delay, false}))
        << "woke at " << tick.woke;
  }
  // One wake-up a second, and every second shown once.
  EXPECT_EQ(form.shown, (std::vector<std::time_t>{101, 102, 103, 104, 105}));
  EXPECT_EQ(driver.Waiting(), 1);
}

TEST_F(TimerScheduleTest, TakesUpTheClocksNewSecondAfterAStepOrALateTick) {
  const struct {
    const char* name;
    std::int64_t woke;  // the tick was aimed at second 101
    std::time_t shown;
    std::int64_t next_delay;
  } cases[] = {
      {"set forward an hour", 3701 * kSecond + 250 * kMs, 3701, 750 * kMs},
      {"resumed from sleep", 160 * kSecond + 10 * kMs, 160, 990 * kMs},
      {"set back an hour", -3499 * kSecond + 400 * kMs, -3499, 600 * kMs},
      {"set back half a second", 100 * kSecond + 500 * kMs, 100, 500 * kMs},
  };
  for (const auto& c : cases) {
    FakeWallClock clock;
    clock.now = 100 * kSecond;
    FakeDriver driver;
    ClockForm form;
    TimerSchedule schedule(form, driver, clock);
    schedule.Start();
    FireAt(schedule, driver, clock, c.woke);
    ASSERT_EQ(form.shown.size(), 1u) << c.name;
    // The local time of day of the second (UTC here), which wraps for negative seconds.
    EXPECT_EQ(form.shown[0], ((c.shown % 86400) + 86400) % 86400) << c.name;
    EXPECT_EQ(driver.armed.back(), (FakeDriver::Armed{0, c.next_delay, false})) << c.name;
  }
}

TEST_F(TimerScheduleTest, OtherTimersKeepTheirPaceAndAtMostOneTickWaits) {
  FakeWallClock clock;
  FakeDriver driver;
  ClockForm form(1000, false);
  TimerSchedule schedule(form, driver, clock);
  schedule.Start();
  EXPECT_TRUE(driver.armed.empty());  // nothing runs yet

  form.other.Start();
  schedule.Changed(form.other);
  schedule.Changed(form.other);  // started again: its waiting tick stays the only one
  EXPECT_EQ(driver.armed, (std::vector<FakeDriver::Armed>{{1, 20 * kMs, false}}));

  driver.Fire(schedule, 1);
  EXPECT_EQ(form.other_ticks, 1);
  EXPECT_EQ(driver.armed.back(), (FakeDriver::Armed{1, 20 * kMs, true}));

  form.other.Stop();
  schedule.Changed(form.other);
  EXPECT_EQ(driver.disarmed, 1);
  EXPECT_EQ(driver.Waiting(), 0);
  driver.Fire(schedule, 1);  // a tick that went off as the timer stopped does nothing
  EXPECT_EQ(form.other_ticks, 1);
  EXPECT_EQ(driver.Waiting(), 0);
}

// The form passes a timer's start and stop on to the schedule, as a view does.
class ForwardingObserver : public FormObserver {
 public:
  void FormShown(Form&) override {}
  void FormMoved(Form&) override {}
  void LabelChanged(Label&, float) override {}
  void TimerChanged(Timer& timer) override { schedule->Changed(timer); }
  TimerSchedule* schedule = nullptr;
};

TEST_F(TimerScheduleTest, AHandlerThatStopsItsTimerLeavesNoTickOfItWaiting) {
  // The bounce stops its own timer from its last tick.
  class SelfStopping : public Form {
   public:
    SelfStopping() { AddTimer(timer); }
    Timer timer{20, true, [this] { timer.Stop(); }};
  } form;
  FakeWallClock clock;
  FakeDriver driver;
  ForwardingObserver observer;
  TimerSchedule schedule(form, driver, clock);
  schedule.Start();
  observer.schedule = &schedule;
  form.SetObserver(&observer);
  ASSERT_EQ(driver.Waiting(), 1);
  driver.Fire(schedule, 0);
  EXPECT_EQ(driver.Waiting(), 0);
  EXPECT_EQ(driver.disarmed, 1);
  form.timer.Start();  // and it can start again
  EXPECT_EQ(driver.Waiting(), 1);
  form.SetObserver(nullptr);
}

TEST_F(TimerScheduleTest, ATimerWithoutAnIntervalNeverTicks) {
  FakeWallClock clock;
  FakeDriver driver;
  ClockForm form(0, true);
  TimerSchedule schedule(form, driver, clock);
  schedule.Start();
  EXPECT_TRUE(driver.armed.empty());
  driver.Fire(schedule, 0);
  EXPECT_TRUE(form.shown.empty());
}

TEST_F(TimerScheduleTest, TheClockReadsTheHeldSecondUntilItGoes) {
  {
    const HeldSecond held(3 * 3600 + 25 * 60 + 7);
    const TimeOfDay time = CurrentTime();
    EXPECT_EQ(time.hour * 3600 + time.minute * 60 + time.second, 3 * 3600 + 25 * 60 + 7);
    {
      const HeldSecond inner(86400 + 60);
      EXPECT_EQ(CurrentDate().day, 2);
    }
    EXPECT_EQ(CurrentDate().day, 1);
  }
  // A clock source fixed by a test still wins over a held second.
  SetClockSource([] { return std::time_t{59}; });
  {
    const HeldSecond held(120);
    EXPECT_EQ(CurrentTime().second, 59);
  }
  SetClockSource(nullptr);
}

}  // namespace
}  // namespace platform::view
