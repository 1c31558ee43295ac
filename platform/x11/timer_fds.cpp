/*
 * Makes one nonblocking monotonic timerfd per slot and registers each with the toolkit's loop,
 * passing its Slot as the callback data. When a timer expires, fired is called with that slot's
 * number. Arm sets an absolute one-shot deadline, and Disarm zeroes it. slots_ is sized before any
 * fd is registered and is never resized, so the Slot pointers given to Fl::add_fd stay valid until
 * the destructor removes them.
 */
#include "platform/x11/timer_fds.h"

#include <FL/Fl.H>
#include <sys/timerfd.h>
#include <unistd.h>

#include <ctime>
#include <utility>

#include "platform/app/app.h"

namespace platform::x11 {
namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

}  // namespace

TimerFds::TimerFds(int count, std::function<void(int)> fired)
    : fired_(std::move(fired)), slots_(static_cast<std::size_t>(count)) {
  for (int n = 0; n < count; ++n) {
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    // Closes the fds already made before throwing, since no destructor runs for a constructor that
    // throws. Slots not yet made still hold -1 and are skipped.
    if (fd < 0) {
      for (const Slot& made : slots_) {
        if (made.fd >= 0) close(made.fd);
      }
      throw RuntimeError("Out of resources: cannot make a timer");
    }
    slots_[static_cast<std::size_t>(n)] = Slot{this, n, fd};
  }
  for (Slot& slot : slots_) Fl::add_fd(slot.fd, FL_READ, Readable, &slot);
}

TimerFds::~TimerFds() {
  for (const Slot& slot : slots_) {
    Fl::remove_fd(slot.fd);
    close(slot.fd);
  }
}

void TimerFds::Arm(int n, std::int64_t due_ns) {
  itimerspec when{};
  // A time of zero would disarm the timer; one already past goes off at once.
  if (due_ns <= 0) due_ns = 1;
  // Splits the deadline into seconds and nanoseconds; for example, 2 500 000 000 gives 2 s and 500
  // 000 000 ns. With no interval set, the timer fires only once.
  when.it_value.tv_sec = static_cast<time_t>(due_ns / kNsPerSecond);
  when.it_value.tv_nsec = static_cast<long>(due_ns % kNsPerSecond);
  timerfd_settime(slots_[static_cast<std::size_t>(n)].fd, TFD_TIMER_ABSTIME, &when, nullptr);
}

void TimerFds::Disarm(int n) {
  const itimerspec never{};
  // An all-zero it_value stops the timer, so the flags have no effect here.
  timerfd_settime(slots_[static_cast<std::size_t>(n)].fd, 0, &never, nullptr);
}

void TimerFds::Readable(int fd, void* data) {
  std::uint64_t expirations = 0;
  // Nothing to read when the timer was disarmed or armed again since it became readable.
  if (read(fd, &expirations, sizeof expirations) != sizeof expirations) return;
  const auto* slot = static_cast<Slot*>(data);
  // The expiry count is dropped: a one-shot timer fires once per arming.
  slot->owner->fired_(slot->n);
}

}  // namespace platform::x11
