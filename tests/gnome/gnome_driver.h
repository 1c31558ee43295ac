// The sign in a private GNOME Shell session, driven as its user would: the scenarios' driver,
// and the GNOME tests' own fixture through the extra calls below. The pointer is the shell's own
// virtual pointer; what shows is the shell's window list.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "tests/gnome/gnome_session.h"
#include "tests/harness/session_driver.h"

namespace gnome_tests {

using harness::kCreatedX;
using harness::kCreatedY;
using harness::kSignSize;

class GnomeDriver : public harness::SessionDriver {
 public:
  // Starts the GNOME session; throws std::runtime_error when it does not come up.
  GnomeDriver();

  std::string Name() const override { return "gnome"; }
  std::optional<scenarios::Rect> SignPlace() override;
  void MovePointer(int x, int y) override;
  void Press(scenarios::Button button) override;
  void Release(scenarios::Button button) override;
  // One call to the shell: four calls may lie further apart than the double-click time on a
  // loaded machine.
  void DoubleClick(scenarios::Button button) override;
  // Puts the pointer in the screen's bottom-right corner: the top-left one opens the overview.
  void ParkPointer() override;
  // No settings manager runs in the session, so the X11 view keeps its usual 500 ms.
  std::chrono::milliseconds DoubleClickTime() const override {
    return std::chrono::milliseconds(500);
  }
  void DismissMessageBox() override;

  // What only the GNOME tests use.
  GnomeSession& Session() const { return static_cast<GnomeSession&>(UserSession()); }
  // The window the shell shows for the program's sign, if it shows one.
  std::optional<ShellWindow> SignWindow() const;

 private:
  bool ShowsSign() const override { return SignWindow().has_value(); }
  bool ShowsMessageBox() const override;
  std::string DescribeWindows() const override;
  // The program's windows other than its sign: its message box.
  std::vector<ShellWindow> MessageBoxes() const;
};

}  // namespace gnome_tests
