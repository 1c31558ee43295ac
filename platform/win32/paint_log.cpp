#include "platform/win32/paint_log.h"

#include <windows.h>

#include <chrono>
#include <cstdio>

namespace platform::win32 {
namespace {

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Each line goes out whole at once, so a test that reads the log never sees half a line.
void Line(const char* text) {
  std::fputs(text, stderr);
  std::fflush(stderr);
}

}  // namespace

PaintLog::PaintLog() : enabled_(GetEnvironmentVariableW(L"ORVANTA_PAINT_LOG", nullptr, 0) > 0) {}

void PaintLog::Paint(bool full, int labels_drawn) {
  if (!enabled_) return;
  char line[64];
  std::snprintf(line, sizeof line, "paint %s label-boxes=%d\n", full ? "full" : "part",
                labels_drawn);
  Line(line);
  if (full && !first_logged_) {
    // The paint has reached the screen once the GDI calls of this thread are flushed.
    GdiFlush();
    first_logged_ = true;
    std::snprintf(line, sizeof line, "first-paint %lld\n", NowNs());
    Line(line);
  }
}

void PaintLog::TimerChanged(int interval_ms, bool running) {
  if (!enabled_) return;
  char line[64];
  std::snprintf(line, sizeof line, "timer-%s %d %lld\n", running ? "start" : "stop", interval_ms,
                NowNs());
  Line(line);
}

void PaintLog::TimerResolution(int ms) {
  if (!enabled_) return;
  char line[64];
  if (ms > 0) {
    std::snprintf(line, sizeof line, "timer-resolution %d\n", ms);
  } else {
    std::snprintf(line, sizeof line, "timer-resolution default\n");
  }
  Line(line);
}

}  // namespace platform::win32
