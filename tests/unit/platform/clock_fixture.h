// A clock fixed at one instant, in UTC, for the clock tests.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <ctime>

#include "platform/clock/clock.h"
#include "tests/unit/test_system.h"

namespace orvanta_test {

// Fixes the instant at 2026-12-11 09:05:07 UTC and the time zone at UTC. A Windows program
// takes its time zone from the environment it starts in, so CTest starts it with TZ=UTC.
class FixedClock : public ::testing::Test {
 protected:
  void SetUp() override {
    orvanta_test::SetEnvironment("TZ", "UTC");
    tzset();
    platform::SetClockSource([] { return std::time_t{1796979907}; });
  }
  void TearDown() override {
    platform::SetClockSource({});
    std::setlocale(LC_ALL, "C");
  }
};

}  // namespace orvanta_test
