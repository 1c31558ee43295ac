// A Wayland client that stands in for the user and the task bar in the tests: it drives a
// virtual pointer (the headless seat has none of its own) and lists the toplevel windows that
// a task bar would show.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;
struct zwlr_foreign_toplevel_manager_v1;

namespace wayland_tests {

// Linux input codes of the buttons.
constexpr std::uint32_t kLeft = 0x110;
constexpr std::uint32_t kRight = 0x111;

class TestSeat {
 public:
  // Connects with the given WAYLAND_DISPLAY and XDG_RUNTIME_DIR; throws std::runtime_error when
  // the compositor lacks the virtual pointer.
  TestSeat(const std::map<std::string, std::string>& environment, int screen_width,
           int screen_height);
  ~TestSeat();
  TestSeat(const TestSeat&) = delete;
  TestSeat& operator=(const TestSeat&) = delete;

  // The desktop now spans width x height: absolute moves are given in that extent.
  void SetDesktopSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  // Puts the pointer at x, y on the screen.
  void MoveTo(int x, int y);
  // Moves the pointer by dx, dy in `steps` equal moves, as a hand does.
  void MoveBy(int dx, int dy, int steps = 1);
  void Press(std::uint32_t button);
  void Release(std::uint32_t button);
  void Click(std::uint32_t button);
  // Two clicks `gap` apart.
  void DoubleClick(std::uint32_t button, std::chrono::milliseconds gap);
  // Sends `count` moves around x, y (within 40 pixels each way) as fast as the compositor takes
  // them, as a hand sweeping over a window does.
  void Sweep(int x, int y, int count);
  // Takes the pointer away, as unplugging the mouse does: the seat has no pointer until PlugIn
  // gives it a new one, which stands where the old one was.
  void Unplug();
  void PlugIn();

  // The titles and application ids of the toplevel windows a task bar would list.
  std::vector<std::string> Toplevels();

 private:
  void Frame();
  std::uint32_t Now();

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  zwlr_virtual_pointer_manager_v1* manager_ = nullptr;
  zwlr_virtual_pointer_v1* pointer_ = nullptr;
  zwlr_foreign_toplevel_manager_v1* toplevels_ = nullptr;
  std::vector<std::string> toplevel_names_;
  int width_;
  int height_;
  std::map<std::string, std::uint32_t> globals_;  // interface name to global name
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace wayland_tests
