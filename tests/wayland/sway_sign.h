// A private headless sway with the sign on it, run as a native Wayland client from a copy in a
// fresh folder (the program keeps its setting file beside itself), and a seat to drive it. The
// Wayland tests use it through WaylandSignTest, and the scenario driver for sway owns one.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "tests/harness/process.h"
#include "tests/harness/screenshot.h"
#include "tests/harness/temp_dir.h"
#include "tests/wayland/sway_session.h"
#include "tests/wayland/test_seat.h"

namespace wayland_tests {

constexpr std::chrono::seconds kPatience(20);
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// Where the sign first stands and its size, in logical pixels.
constexpr int kCreatedX = 433;
constexpr int kCreatedY = 265;
constexpr int kSignSize = 284;
// The corner square where the pointer is parked, left out of the search for the sign.
constexpr int kParkingSize = 48;

// What stands on the desktop's ground, as a box in screen pixels.
struct ShownBox {
  int left = 0;
  int top = 0;
  int right = 0;  // the last column and row that show something
  int bottom = 0;
};

class SwaySign {
 public:
  // The output is kScreenWidth x kScreenHeight logical pixels at `scale` buffer pixels each.
  explicit SwaySign(int scale = 1);

  // Starts the program with the Wayland view forced and waits for its first paint; false with
  // the reason in Failure() when it was not painted.
  bool Start();
  const std::string& Failure() const { return failure_; }
  // Puts the pointer in the screen's far corner, away from the sign and the screenshots' checks.
  void ParkPointer();
  bool WaitForLog(const std::string& prefix, int count = 1);
  int CountLog(const std::string& prefix) const;
  std::string Log() const;

  harness::Screenshot Shot();
  // Where things stand on the desktop's ground in `shot`, what lies in `left_out` aside; nothing
  // on a bare desktop. The compositor draws the pointer into the picture, so its parking corner
  // is left out too.
  static std::optional<ShownBox> Shown(const harness::Screenshot& shot,
                                       const std::optional<ShownBox>& left_out = std::nullopt);
  // The top-left corner of what stands on the desktop's ground, or nothing on a bare desktop.
  std::optional<std::pair<int, int>> SignCorner();
  // Waits until the sign's corner is at x, y; returns where it is then.
  std::optional<std::pair<int, int>> WaitForCorner(int x, int y);

  // Plain members, as the tests built on the session reach into each of them.
  SwaySession sway_;
  TestSeat seat_;
  harness::TempDir folder_;
  std::unique_ptr<harness::Process> program_;

 private:
  std::string failure_;
};

}  // namespace wayland_tests
