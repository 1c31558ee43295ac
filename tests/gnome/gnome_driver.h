// The sign in a private GNOME Shell session, driven as its user would: the scenarios' driver,
// and the GNOME tests' own fixture through the extra calls below.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/gnome/gnome_session.h"
#include "tests/harness/process.h"
#include "tests/harness/temp_dir.h"
#include "tests/scenarios/desktop_driver.h"

namespace gnome_tests {

// Where a new sign stands and its size, in the session's pixels (scale 1).
constexpr int kCreatedX = 433;
constexpr int kCreatedY = 265;
constexpr int kSignSize = 284;

class GnomeDriver : public scenarios::DesktopDriver {
 public:
  // Starts the GNOME session; throws std::runtime_error when it does not come up.
  GnomeDriver();
  ~GnomeDriver() override;

  std::string Name() const override { return "gnome"; }
  bool Start(const std::optional<std::string>& setting_dat = std::nullopt) override;
  std::filesystem::path Folder() const override { return folder_.Path(); }
  std::optional<scenarios::Rect> SignPlace() override;
  int SignSize() const override { return kSignSize; }
  void MovePointer(int x, int y) override;
  void Press(scenarios::Button button) override;
  void Release(scenarios::Button button) override;
  // One call to the shell: four calls may lie further apart than the double-click time on a
  // loaded machine.
  void DoubleClick(scenarios::Button button) override;
  // Puts the pointer in the screen's bottom-right corner: the top-left one opens the overview.
  void ParkPointer() override;
  bool TakePointerAway() override { return false; }
  void GiveBackPointer() override {}
  // No settings manager runs in the session, so the X11 view keeps its usual 500 ms.
  std::chrono::milliseconds DoubleClickTime() const override {
    return std::chrono::milliseconds(500);
  }
  harness::Screenshot Shot() override;
  bool WaitForMessageBox() override;
  void DismissMessageBox() override;
  std::string Log() const override;
  std::optional<int> WaitForExit(std::chrono::milliseconds limit) override;
  void KeepEvidence() override;

  // What only the GNOME tests use.
  GnomeSession& Session() { return *session_; }
  // The program's id while it runs; 0 when none.
  int ProgramPid() const;
  // The window the shell shows for the program's sign, if it shows one.
  std::optional<ShellWindow> SignWindow() const;

 private:
  std::unique_ptr<GnomeSession> session_;
  harness::TempDir folder_;
  std::unique_ptr<harness::Process> program_;
};

}  // namespace gnome_tests
