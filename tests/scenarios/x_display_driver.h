// A desktop on a private Xvfb, driven with xdotool as its user would drive it: the X11 program
// there, and the Windows program under wine. What differs between the two (the program and how
// it is started, how the pointer is taken away mid-drag) each driver says for itself.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/harness/x_session.h"
#include "tests/scenarios/desktop_driver.h"

namespace scenarios {

class XDisplayDriver : public DesktopDriver {
 public:
  std::filesystem::path Folder() const override { return session_.folder_.Path(); }
  std::optional<Rect> SignPlace() override;
  int SignSize() const override { return 284; }

  void MovePointer(int x, int y) override;
  void Press(Button button) override;
  void Release(Button button) override;
  void DoubleClick(Button button) override;
  // The corner where the session put it: Xvfb has no hot corners.
  void ParkPointer() override { MovePointer(0, 0); }
  // Without a settings manager, the X11 view keeps the usual 500 ms, as Windows does.
  std::chrono::milliseconds DoubleClickTime() const override {
    return std::chrono::milliseconds(500);
  }

  harness::Screenshot Shot() override { return session_.Shot(); }
  // The box is a second window of the program, titled "Orvanta"; its OK button is in the
  // middle of its bottom edge.
  bool WaitForMessageBox() override;
  void DismissMessageBox() override;

  std::string Log() const override { return notes_ + session_.Log(); }
  std::optional<int> WaitForExit(std::chrono::milliseconds limit) override;
  void KeepEvidence() override;

 protected:
  // Writes `setting_dat` when given, starts `program` behind `launcher`, and waits until its
  // window shows, painted; false with the reason noted in the log.
  bool StartProgram(const std::filesystem::path& program, const std::vector<std::string>& launcher,
                    const std::optional<std::string>& setting_dat);
  // A line of the driver's own at the head of Log(), such as why a start failed.
  void Note(const std::string& line) { notes_ += "scenario driver: " + line + "\n"; }

  harness::XSession session_;
  harness::WindowId sign_ = 0;

 private:
  harness::WindowId box_ = 0;
  std::string notes_;
};

}  // namespace scenarios
