/*
 * Writes paint, timer and mouse lines to stderr for tests to read, and only when the environment
 * variable checked in the constructor is set and not empty. Each entry point returns at once when
 * logging is off.
 */
#include "platform/view/paint_log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace platform::view {
namespace {

long long SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Each line goes out whole at once, so a test that reads the log never sees half a line.
template <typename... Args>
void Line(const char* format, Args... args) {
  char line[96];
  // snprintf cuts any longer line to fit the buffer, including its terminator.
  std::snprintf(line, sizeof line, format, args...);
  std::fputs(line, stderr);
  std::fflush(stderr);
}

}  // namespace

PaintLog::PaintLog() {
  const char* wanted = std::getenv("ORVANTA_PAINT_LOG");
  // An unset or empty variable leaves logging off; any other value turns it on.
  enabled_ = wanted != nullptr && *wanted != '\0';
}

void PaintLog::Paint(bool full, int label_boxes) {
  if (enabled_) Line("paint %s label-boxes=%d\n", full ? "full" : "part", label_boxes);
}

void PaintLog::Flushed(bool was_full) {
  // Only the first flush that covered the whole window is logged, once for the life of the log.
  if (!enabled_ || first_logged_ || !was_full) return;
  first_logged_ = true;
  Line("first-paint %lld\n", SteadyNanoseconds());
}

void PaintLog::TimerChanged(int interval_ms, bool running) {
  if (enabled_) {
    Line("timer-%s %d %lld\n", running ? "start" : "stop", interval_ms, SteadyNanoseconds());
  }
}

void PaintLog::TimerResolution(int ms) {
  if (!enabled_) return;
  // Zero or less logs the system's default resolution in place of a number.
  if (ms > 0) {
    Line("timer-resolution %d\n", ms);
  } else {
    Line("%s", "timer-resolution default\n");
  }
}

void PaintLog::FormEvent(MouseAction action, int button) {
  if (!enabled_) return;
  switch (action) {
    case MouseAction::kPress:
      Line("form-mouse-down %d\n", button);
      break;
    case MouseAction::kRelease:
      Line("form-mouse-up %d\n", button);
      break;
    case MouseAction::kDoubleClick:
      Line("%s", "form-dblclick\n");
      break;
    case MouseAction::kMove:
      // Pointer moves are left out of the log.
      break;
  }
}

}  // namespace platform::view
