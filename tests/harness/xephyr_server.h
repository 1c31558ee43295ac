// A private X server whose screen can change its size, as a monitor's does when it is swapped or
// its resolution lowered: Xephyr, shown in a window of a host server (an Xvfb), resized through
// RandR. Xvfb itself cannot change its size.
#pragma once

#include <sys/types.h>

#include <string>

namespace harness {

class XephyrServer {
 public:
  // Starts Xephyr with one screen of width x height on the `host` display. Throws
  // std::runtime_error when the server does not come up.
  XephyrServer(const std::string& host, int width, int height);
  ~XephyrServer();
  XephyrServer(const XephyrServer&) = delete;
  XephyrServer& operator=(const XephyrServer&) = delete;

  const std::string& Display() const { return display_; }

  // Sets the screen's size with xrandr; the size must be one of Xephyr's modes (such as
  // 800x600 or 320x240). Throws std::runtime_error when xrandr fails.
  void Resize(int width, int height) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace harness
