// A stand-in for a window manager that has the last word on where windows go. It takes the
// root window's substructure redirect, so every map and move request of other clients comes to
// it; it maps windows where they stand when they ask, and answers each move request as its
// policy says, telling the client the outcome in a synthetic ConfigureNotify, as a window
// manager must. It runs on its own connection in a thread of the test.
#pragma once

#include <atomic>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace harness {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << p.x << "," << p.y;
  }
};

class WindowManagerDouble {
 public:
  enum class Moves {
    kRefuse,          // the window stays where it is
    kRefuseSilently,  // the window stays, and the client is not told
    kShift,           // the window goes `shift` pixels right of and below the place asked for
  };

  // Throws std::runtime_error when the display cannot be opened or another client already
  // redirects the root's substructure.
  WindowManagerDouble(const std::string& display, Moves moves, int shift = 0);
  ~WindowManagerDouble();
  WindowManagerDouble(const WindowManagerDouble&) = delete;
  WindowManagerDouble& operator=(const WindowManagerDouble&) = delete;

  // Where each window stood when it asked to be mapped, in the order of the requests.
  std::vector<Point> MapPlaces() const;
  // How many move requests came.
  int MoveRequests() const;

 private:
  void Run();

  void* display_ = nullptr;  // the thread's own connection
  Moves moves_;
  int shift_;
  int wake_[2] = {-1, -1};  // a pipe that ends the thread
  mutable std::mutex mutex_;
  std::vector<Point> map_places_;
  int move_requests_ = 0;
  std::thread thread_;
};

}  // namespace harness
