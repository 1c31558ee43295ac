// The sign in a desktop session run as a test user (KDE Plasma, GNOME Shell), driven as its user
// would: what the scenarios' drivers of those desktops share. The program runs from a copy in a
// fresh folder, as the session's user, with both the Wayland and the X display at hand, so that
// it picks its view as it would in that desktop; each desktop's driver brings its input, its
// window list and how its message box is answered.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/harness/process.h"
#include "tests/harness/sign_pixels.h"
#include "tests/harness/temp_dir.h"
#include "tests/harness/test_user_session.h"
#include "tests/scenarios/desktop_driver.h"

namespace harness {

// A desktop's numbers for the pointer's buttons.
struct ButtonCodes {
  unsigned left;
  unsigned middle;
  unsigned right;
  unsigned Of(scenarios::Button button) const;
};

class SessionDriver : public scenarios::DesktopDriver {
 public:
  ~SessionDriver() override;

  // Hands the folder and everything a scenario put in it to the session's user before the start:
  // the program, run as that user, takes a root-owned entry for another user's file, which it
  // must leave alone, and would save elsewhere rather than meet what the scenario set up.
  bool Start(const std::optional<std::string>& setting_dat = std::nullopt) override;
  std::filesystem::path Folder() const override { return folder_.Path(); }
  int SignSize() const override { return kSignSize; }
  // No desktop session lets a test take the pointer from a client.
  bool TakePointerAway() override { return false; }
  void GiveBackPointer() override {}
  harness::Screenshot Shot() override;
  // Waits for a window of the program other than its sign; says what there was when none came.
  bool WaitForMessageBox() override;
  std::string Log() const override;
  std::optional<int> WaitForExit(std::chrono::milliseconds limit) override;
  void KeepEvidence() override;

  // The program's id while it runs (the desktops name a window's program by it); 0 when none.
  int ProgramPid() const;

 protected:
  // Takes the session, which is up already; the program's folder is made for its user.
  explicit SessionDriver(std::unique_ptr<TestUserSession> session);

  TestUserSession& UserSession() const { return *session_; }
  // Whether the desktop shows a window of the program that is its sign, and one that is not.
  virtual bool ShowsSign() const = 0;
  virtual bool ShowsMessageBox() const = 0;
  // The desktop's windows, one a line, for a report of what it showed instead.
  virtual std::string DescribeWindows() const = 0;

 private:
  std::unique_ptr<TestUserSession> session_;
  TempDir folder_;
  std::unique_ptr<Process> program_;
};

}  // namespace harness
