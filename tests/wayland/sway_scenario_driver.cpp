// The scenarios' driver for the Wayland view in a private headless sway, driven through a
// virtual pointer.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>

#include "tests/scenarios/desktop_driver.h"
#include "tests/wayland/sway_sign.h"

namespace scenarios {
namespace {

using wayland_tests::ShownBox;
using wayland_tests::SwaySign;

// The message box's OK button: its middle lies this far above the box's bottom edge.
constexpr int kOkAboveBottom = 14 + 13;

std::uint32_t InputCode(Button button) {
  switch (button) {
    case Button::kLeft:
      return wayland_tests::kLeft;
    case Button::kMiddle:
      return 0x112;  // BTN_MIDDLE
    case Button::kRight:
      return wayland_tests::kRight;
  }
  return wayland_tests::kLeft;
}

class SwayDriver : public DesktopDriver {
 public:
  std::string Name() const override { return "sway"; }

  bool Start(const std::optional<std::string>& setting_dat) override {
    if (setting_dat) std::ofstream(Folder() / "setting.dat", std::ios::binary) << *setting_dat;
    ParkPointer();
    if (!sign_.Start()) {
      Note(sign_.Failure());
      return false;
    }
    // The compositor shows the surface a moment after its first paint.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!SignPlace()) {
      if (std::chrono::steady_clock::now() > deadline) {
        Note("the sign was painted but sway never showed it");
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }

  std::filesystem::path Folder() const override { return sign_.folder_.Path(); }

  // What stands on the desktop's ground: layer surfaces are in none of sway's trees. The
  // pointer, which sway draws into the picture, is over the sign or parked when this is asked.
  std::optional<Rect> SignPlace() override {
    const std::optional<ShownBox> shown = SwaySign::Shown(Shot());
    if (!shown) return std::nullopt;
    last_place_ = shown;
    return Rect{shown->left, shown->top, shown->right - shown->left + 1,
                shown->bottom - shown->top + 1};
  }
  int SignSize() const override { return wayland_tests::kSignSize; }

  void MovePointer(int x, int y) override { sign_.seat_.MoveTo(x, y); }
  void Press(Button button) override {
    sign_.seat_.Press(InputCode(button));
    held_.insert(button);
  }
  // A pointer given back is a new one, which holds no button: the hand that let go of the old
  // one's did so on no pointer of the seat's.
  void Release(Button button) override {
    if (held_.erase(button) == 0) return;
    sign_.seat_.Release(InputCode(button));
  }
  // The seat's pointer is unplugged, as a mouse is: the buttons it held go with it.
  bool TakePointerAway() override {
    sign_.seat_.Unplug();
    held_.clear();
    return true;
  }
  void GiveBackPointer() override { sign_.seat_.PlugIn(); }
  void ParkPointer() override { sign_.ParkPointer(); }
  // No kdeglobals in the session's configuration: the view keeps the usual 500 ms.
  std::chrono::milliseconds DoubleClickTime() const override {
    return std::chrono::milliseconds(500);
  }

  harness::Screenshot Shot() override { return sign_.Shot(); }

  // The box is a window of its own, which a task bar lists by its title.
  bool WaitForMessageBox() override {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::vector<std::string> windows = sign_.seat_.Toplevels();
      if (std::find(windows.begin(), windows.end(), "title:Orvanta") != windows.end()) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Note("no window titled \"Orvanta\" came up");
    return false;
  }

  // The box is what stands on the desktop's ground besides the sign where it was last seen.
  void DismissMessageBox() override {
    const std::optional<ShownBox> box = SwaySign::Shown(Shot(), last_place_);
    if (!box) throw std::runtime_error("DismissMessageBox: no box on the screen");
    sign_.seat_.MoveTo((box->left + box->right) / 2, box->bottom - kOkAboveBottom);
    sign_.seat_.Click(wayland_tests::kLeft);
  }

  std::string Log() const override { return notes_ + sign_.Log(); }
  std::optional<int> WaitForExit(std::chrono::milliseconds limit) override {
    if (!sign_.program_) return std::nullopt;
    return sign_.program_->WaitFor(limit);
  }
  void KeepEvidence() override {
    sign_.folder_.Keep();
    std::cerr << "sway: the program's folder, its log and the last screenshot are kept in "
              << sign_.folder_.Path() << "\nsway's log:\n"
              << sign_.sway_.Log() << "\n";
  }

 private:
  void Note(const std::string& line) { notes_ += "scenario driver: " + line + "\n"; }

  SwaySign sign_;
  std::set<Button> held_;
  std::optional<ShownBox> last_place_;
  std::string notes_;
};

}  // namespace

std::unique_ptr<DesktopDriver> MakeDesktopDriver() { return std::make_unique<SwayDriver>(); }

}  // namespace scenarios
