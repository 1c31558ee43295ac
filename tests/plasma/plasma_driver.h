// The sign in a private KDE Plasma session, driven as its user would: the scenarios' driver,
// and the Plasma tests' own fixture through the extra calls below. The pointer and keyboard are
// KWin's fake input; what shows is KWin's window list.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "tests/harness/session_driver.h"
#include "tests/plasma/fake_input.h"
#include "tests/plasma/plasma_session.h"

namespace plasma_tests {

using harness::kCreatedX;
using harness::kCreatedY;
using harness::kSignSize;

// Whether a window of the program is its sign (and not its message box).
bool IsSign(const KWinWindow& window);

class PlasmaDriver : public harness::SessionDriver {
 public:
  // Starts the Plasma session; throws std::runtime_error when it does not come up.
  PlasmaDriver();

  std::string Name() const override { return "plasma"; }
  std::optional<scenarios::Rect> SignPlace() override;
  void MovePointer(int x, int y) override;
  void Press(scenarios::Button button) override;
  void Release(scenarios::Button button) override;
  std::chrono::milliseconds DoubleClickTime() const override;
  void DismissMessageBox() override;

  // What only the Plasma tests use.
  PlasmaSession& Session() const { return static_cast<PlasmaSession&>(UserSession()); }
  FakeInput& Input() { return *input_; }
  // The window KWin shows for the program's sign, if it shows one.
  std::optional<KWinWindow> SignWindow() const;
  // Puts the pointer in the screen's top-right corner, away from the sign, the panel and the
  // top-left corner whose touch opens Plasma's overview.
  void ParkPointer() override;

 private:
  bool ShowsSign() const override { return SignWindow().has_value(); }
  bool ShowsMessageBox() const override;
  std::string DescribeWindows() const override;

  std::unique_ptr<FakeInput> input_;
  // Where the pointer stands and how many buttons are held, for moves made as a mouse makes
  // them.
  int pointer_x_ = 0;
  int pointer_y_ = 0;
  int buttons_held_ = 0;
};

}  // namespace plasma_tests
