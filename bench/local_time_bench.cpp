// What reading the local time costs a clock tick, now that every reading first checks whether
// the time zone changed (TZ, and one read of the inotify queue that watches the zone file's
// folders). A tick reads the time and then the date. The bare localtime_r, the bare read of an
// empty queue and the bare stat that the watch spares show how the cost splits.
#include <benchmark/benchmark.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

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

void BM_ReadOfAnEmptyWatchQueue(benchmark::State& state) {
  const int queue = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  inotify_add_watch(queue, "/etc", IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_CLOSE_WRITE);
  char events[4096];
  for (auto _ : state) benchmark::DoNotOptimize(read(queue, events, sizeof events));
  close(queue);
}
BENCHMARK(BM_ReadOfAnEmptyWatchQueue);

}  // namespace

BENCHMARK_MAIN();
