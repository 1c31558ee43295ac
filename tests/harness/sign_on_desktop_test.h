// A fixture for the tests of what one desktop session alone shows of the sign (KWin's layers,
// GNOME's workspaces, ...): the desktop's driver, made fresh for each test, and waits on what the
// desktop reports and shows. A failed test keeps the program's folder and prints the logs.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "tests/harness/screenshot.h"
#include "tests/harness/sign_pixels.h"
#include "tests/scenarios/desktop_driver.h"

namespace harness {

template <class Driver>
class SignOnDesktopTest : public ::testing::Test {
 protected:
  SignOnDesktopTest() : driver_(std::make_unique<Driver>()) {}
  void TearDown() override {
    if (HasFailure()) driver_->KeepEvidence();
  }

  // Waits until `check` holds for a fresh screenshot; false when it never does.
  bool WaitForShot(const std::function<bool(const Screenshot&)>& check) {
    const auto deadline = std::chrono::steady_clock::now() + scenarios::kPatience;
    for (;;) {
      if (check(driver_->Shot())) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  // Whether the whole sign comes to show on the screen at x, y.
  bool WaitUntilSignShows(int x, int y) {
    return WaitForShot([&](const Screenshot& shot) { return SignShowsAt(shot, x, y); });
  }
  // Whether the desktop comes to report the sign whole at x, y.
  ::testing::AssertionResult WaitForSignAt(int x, int y) {
    const std::optional<scenarios::Rect> place = driver_->WaitForSignAt(x, y);
    if (place == scenarios::Rect{x, y, kSignSize, kSignSize}) return ::testing::AssertionSuccess();
    if (!place) return ::testing::AssertionFailure() << driver_->Name() << " shows no sign";
    return ::testing::AssertionFailure() << "the sign stands at " << place->x << "," << place->y
                                         << " " << place->w << "x" << place->h;
  }

  std::unique_ptr<Driver> driver_;
};

}  // namespace harness
