// What reading the local time costs a clock tick, now that every reading first checks whether
// the time zone changed (TZ, and one stat of the zone file). A tick reads the time and then the
// date. The bare localtime_r and the bare stat show how the cost splits.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <ctime>

#include "platform/clock/clock.h"

namespace {

// Each tick a new second, as on the running clock, so the local time is worked out afresh.
std::time_t next_second = 1796979907;

void BM_TickLocalTime(benchmark::State& state) {
  platform::SetClockSource([] { return next_second; });
  for (auto _ : state) {
    ++next_second;
    benchmark::DoNotOptimize(platform::CurrentTime());
    benchmark::DoNotOptimize(platform::CurrentDate());
  }
  platform::SetClockSource({});
}
BENCHMARK(BM_TickLocalTime);

void BM_BareLocaltimeR(benchmark::State& state) {
  tzset();
  for (auto _ : state) {
    ++next_second;
    std::tm local{};
    benchmark::DoNotOptimize(localtime_r(&next_second, &local));
  }
}
BENCHMARK(BM_BareLocaltimeR);

void BM_StatOfTheZoneFile(benchmark::State& state) {
  for (auto _ : state) {
    struct stat file {};
    benchmark::DoNotOptimize(stat("/etc/localtime", &file));
  }
}
BENCHMARK(BM_StatOfTheZoneFile);

}  // namespace

BENCHMARK_MAIN();
