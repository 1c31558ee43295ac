// The sign in a private KDE Plasma session, driven as its user would: the scenarios' driver,
// and the Plasma tests' own fixture through the extra calls below.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/harness/process.h"
#include "tests/harness/temp_dir.h"
#include "tests/plasma/fake_input.h"
#include "tests/plasma/plasma_session.h"
#include "tests/scenarios/desktop_driver.h"

namespace plasma_tests {

// Where a new sign stands and its size, in the session's pixels (scale 1).
constexpr int kCreatedX = 433;
constexpr int kCreatedY = 265;
constexpr int kSignSize = 284;

// Whether a window of the program is its sign (and not its message box).
bool IsSign(const KWinWindow& window);

class PlasmaDriver : public scenarios::DesktopDriver {
 public:
  // Starts the Plasma session; throws std::runtime_error when it does not come up.
  PlasmaDriver();
  ~PlasmaDriver() override;

  std::string Name() const override { return "plasma"; }
  bool Start(const std::optional<std::string>& setting_dat = std::nullopt) override;
  std::filesystem::path Folder() const override { return folder_.Path(); }
  std::optional<scenarios::Rect> SignPlace() override;
  int SignSize() const override { return kSignSize; }
  void MovePointer(int x, int y) override;
  void Press(scenarios::Button button) override;
  void Release(scenarios::Button button) override;
  bool TakePointerAway() override { return false; }
  void GiveBackPointer() override {}
  std::chrono::milliseconds DoubleClickTime() const override;
  harness::Screenshot Shot() override;
  bool WaitForMessageBox() override;
  void DismissMessageBox() override;
  std::string Log() const override;
  std::optional<int> WaitForExit(std::chrono::milliseconds limit) override;
  void KeepEvidence() override;

  // What only the Plasma tests use.
  PlasmaSession& Session() { return *session_; }
  FakeInput& Input() { return *input_; }
  // The program's id while it runs (KWin's windows name their programs by it); 0 when none.
  int ProgramPid() const;
  // The window KWin shows for the program's sign, if it shows one.
  std::optional<KWinWindow> SignWindow() const;
  // Puts the pointer in the screen's top-right corner, away from the sign, the panel and the
  // top-left corner whose touch opens Plasma's overview.
  void ParkPointer() override;

 private:
  std::unique_ptr<PlasmaSession> session_;
  std::unique_ptr<FakeInput> input_;
  harness::TempDir folder_;
  std::unique_ptr<harness::Process> program_;
  // Where the pointer stands and how many buttons are held, for moves made as a mouse makes
  // them.
  int pointer_x_ = 0;
  int pointer_y_ = 0;
  int buttons_held_ = 0;
};

}  // namespace plasma_tests
