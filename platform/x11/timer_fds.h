// One-shot system timers for the X11 view: timerfds on the monotonic clock, watched by the
// toolkit's loop. They are timerfds rather than FLTK timeouts: FLTK shortens a timeout armed
// from within a timeout by however late that one came, which would aim the clock's re-armed
// tick before the second's boundary, and it counts from the coarse time of day.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::x11 {

class TimerFds {
 public:
  // `count` timers; `fired` hears the number of the one that went off. Throws
  // platform::RuntimeError when the system gives no timer.
  TimerFds(int count, std::function<void(int)> fired);
  ~TimerFds();
  TimerFds(const TimerFds&) = delete;
  TimerFds& operator=(const TimerFds&) = delete;

  // Arms timer `n` to go off at `due_ns` on the monotonic clock (at once when that has passed).
  void Arm(int n, std::int64_t due_ns);
  void Disarm(int n);

 private:
  struct Slot {
    TimerFds* owner = nullptr;
    int n = 0;
    int fd = -1;
  };
  static void Readable(int fd, void* slot);

  std::function<void(int)> fired_;
  std::vector<Slot> slots_;
};

}  // namespace platform::x11
