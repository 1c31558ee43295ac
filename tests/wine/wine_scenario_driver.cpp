// The scenarios' driver for the Windows program under wine on a private Xvfb. Without the
// program the scenarios fail: a suite that skips every case would pass unseen.
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "tests/harness/process.h"
#include "tests/scenarios/x_display_driver.h"
#include "tests/wine/wine_test.h"

namespace scenarios {
namespace {

using wine_test::WineTest;

class WineDriver : public XDisplayDriver {
 public:
  WineDriver() { wine_test::WaitForEarlierWinePrograms(); }

  std::string Name() const override { return "wine"; }

  bool Start(const std::optional<std::string>& setting_dat) override {
    const std::filesystem::path program = WineTest::Program();
    if (!std::filesystem::exists(program)) {
      Note("no Windows program at " + program.string() +
           ": build it with scripts/build-windows, or name it in ORVANTA_WINDOWS_PROGRAM");
      return false;
    }
    if (!StartProgram(program, {"env", wine_test::kJapaneseLocale, "wine"}, setting_dat)) {
      return false;
    }
    // The first paint comes before Form_Load has filled the labels and placed the form; its
    // second paint, after.
    if (!session_.WaitForLog("paint ", 2)) {
      Note("Form_Load never ended");
      return false;
    }
    return true;
  }

  // WM_CANCELMODE, which a screen lock or a system dialog sends, from a program beside the
  // sign's.
  bool TakePointerAway() override {
    const std::filesystem::path remote = WineTest::Program().parent_path() / "sign_remote.exe";
    if (!std::filesystem::exists(remote)) {
      throw std::runtime_error("no " + remote.string() + ": it is built with the program");
    }
    const harness::CommandResult result =
        harness::RunCommand({"wine", remote.string(), "cancel-mode"},
                            session_.server_.Environment(), "", std::chrono::seconds(60));
    if (result.status != 0)
      Note("sign_remote cancel-mode: status " + std::to_string(result.status));
    return result.status == 0;
  }
  void GiveBackPointer() override {}
};

}  // namespace

std::unique_ptr<DesktopDriver> MakeDesktopDriver() { return std::make_unique<WineDriver>(); }

}  // namespace scenarios
