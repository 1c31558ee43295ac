// The scenarios' driver for the X11 program on a private Xvfb.
#include <memory>

#include "tests/harness/pointer_taker.h"
#include "tests/scenarios/x_display_driver.h"

namespace scenarios {
namespace {

class X11Driver : public XDisplayDriver {
 public:
  std::string Name() const override { return "x11"; }

  bool Start(const std::optional<std::string>& setting_dat) override {
    return StartProgram(ORVANTA_PROGRAM, {}, setting_dat);
  }

  // Another client hides the sign and grabs the pointer, which ends the grab that the press
  // gave the sign, and shows it again.
  bool TakePointerAway() override {
    taker_ = std::make_unique<harness::PointerTaker>(session_.desktop_.Display());
    return taker_->TakeFrom(sign_);
  }
  void GiveBackPointer() override { taker_.reset(); }

 private:
  std::unique_ptr<harness::PointerTaker> taker_;
};

}  // namespace

std::unique_ptr<DesktopDriver> MakeDesktopDriver() { return std::make_unique<X11Driver>(); }

}  // namespace scenarios
