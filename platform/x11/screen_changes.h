// Hears of changes to the screens (RandR: a monitor plugged in or out, a resolution changed)
// and to the window manager's work area (_NET_WORKAREA and the current desktop on the root
// window), and calls back after each, so that the view can keep its window within reach.
#pragma once

#include <functional>

namespace platform::x11 {

class ScreenChanges {
 public:
  // Starts listening on the toolkit's display, which must be open.
  explicit ScreenChanges(std::function<void()> changed);
  ~ScreenChanges();
  ScreenChanges(const ScreenChanges&) = delete;
  ScreenChanges& operator=(const ScreenChanges&) = delete;

 private:
  static int SeeDisplayEvent(void* event, void* self);

  std::function<void()> changed_;
  int randr_event_base_ = -1;  // -1: the display has no RandR
  unsigned long work_area_ = 0;
  unsigned long current_desktop_ = 0;
};

}  // namespace platform::x11
