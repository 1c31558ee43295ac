// One desktop that the sign runs on, driven from outside as its user would drive it: start the
// program in a fresh folder, move and press the pointer, look at the screen, read the saved
// file, wait for the program to end. The user's scenarios (sign_scenarios_test.cpp) are written
// once against this; each desktop (X11 on Xvfb, headless sway, wine on Xvfb, KDE Plasma, GNOME
// Shell) brings a driver.
//
// Everything is in the desktop's own pixels: those of the screen that Shot() returns, in which
// the sign is SignSize() pixels wide and high.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "tests/harness/screenshot.h"

namespace scenarios {

// Generous, since a loaded machine may be slow; no check depends on the time taken.
constexpr std::chrono::seconds kPatience(20);

enum class Button { kLeft, kMiddle, kRight };

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const Rect&) const = default;
};
// For the checks' messages: "x,y wxh".
void PrintTo(const Rect& rect, std::ostream* out);

class DesktopDriver {
 public:
  virtual ~DesktopDriver() = default;

  // The desktop's name for messages: "x11", "sway", "wine", "plasma", "gnome".
  virtual std::string Name() const = 0;

  // Starts the program from a copy in the driver's fresh folder, with the paint log on
  // (ORVANTA_PAINT_LOG=1, stderr kept), after writing `setting_dat` there when it is given.
  // Waits until the sign has been painted whole ("first-paint") and the desktop shows it; false
  // (with the reason in the log) when it was not. The pointer is parked away from the sign
  // first, so that the sign does not come up under it.
  virtual bool Start(const std::optional<std::string>& setting_dat = std::nullopt) = 0;

  // The folder the program runs from, which holds its setting.dat; there from the driver's
  // making, so that a scenario may put something in it before Start.
  virtual std::filesystem::path Folder() const = 0;
  // The bytes of setting.dat in Folder(); nothing when there is none.
  std::optional<std::string> SettingFile() const;

  // Where the desktop shows the sign now, as the desktop itself reports it (window manager,
  // compositor); nothing when the sign is not shown.
  virtual std::optional<Rect> SignPlace() = 0;
  // Waits until the sign stands with its top-left corner at x, y; returns where it stands then.
  std::optional<Rect> WaitForSignAt(int x, int y);
  // The sign's width and height in the desktop's pixels (284 at the usual scale).
  virtual int SignSize() const = 0;

  // The pointer, in screen pixels. A move goes straight to x, y as one motion, except
  // MoveInSteps, which goes there in `steps` equal motions as a hand does.
  virtual void MovePointer(int x, int y) = 0;
  void MoveInSteps(int from_x, int from_y, int to_x, int to_y, int steps);
  virtual void Press(Button button) = 0;
  virtual void Release(Button button) = 0;
  // A press and release where the pointer stands.
  void Click(Button button);
  // Two clicks where the pointer stands, well within the double-click time. A driver whose
  // clicks may be slow to send (a tool started for each) sends the two in one go.
  virtual void DoubleClick(Button button);
  // Puts the pointer where it is over nothing of the program's and out of the screenshots'
  // checks (a compositor draws it into them). By default the screen's bottom-right corner,
  // which desktops keep free of hot corners.
  virtual void ParkPointer();
  // Takes the pointer away from the sign while a button is held on it, as a screen lock or
  // another program's grab does, and gives it back; false where the desktop cannot be made to
  // (the scenario then says so and is skipped).
  virtual bool TakePointerAway() = 0;
  virtual void GiveBackPointer() = 0;
  // The desktop's double-click time, which the sign follows.
  virtual std::chrono::milliseconds DoubleClickTime() const = 0;

  // A picture of the whole screen, also saved in Folder() for a look when a check fails.
  virtual harness::Screenshot Shot() = 0;

  // Whether a message box of the program is shown; presses its OK button.
  virtual bool WaitForMessageBox() = 0;
  virtual void DismissMessageBox() = 0;

  // The program's paint log (its stderr).
  virtual std::string Log() const = 0;
  int CountLog(const std::string& prefix) const;
  bool WaitForLog(const std::string& prefix, int count = 1);

  // The program's exit status once it has ended; nothing while it still runs after `limit`.
  virtual std::optional<int> WaitForExit(std::chrono::milliseconds limit) = 0;

  // Keeps the folder and prints the desktop's own log when a test failed.
  virtual void KeepEvidence() = 0;
};

// Made by the driver library that a scenario program links: one desktop per program.
std::unique_ptr<DesktopDriver> MakeDesktopDriver();

}  // namespace scenarios
