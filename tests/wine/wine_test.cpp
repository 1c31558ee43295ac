/*
 * Holds WineTest's helpers, which find the Windows program and probe, start the program under wine
 * in a Japanese locale, and wait for its load, its place and a second window. Program and Probe
 * each read an environment variable and otherwise use a built-in default path. SetUp must run
 * before the other helpers, so that a missing program fails the test and earlier wine programs
 * have ended.
 */
#include "tests/wine/wine_test.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/harness/process.h"

namespace wine_test {
namespace {

std::filesystem::path FromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  // An empty value counts as unset, so ORVANTA_WINDOWS_PROGRAM="" still gives the default path.
  return value != nullptr && *value != '\0' ? value : fallback;
}

}  // namespace

std::filesystem::path WineTest::Program() {
  return FromEnvironment("ORVANTA_WINDOWS_PROGRAM", ORVANTA_DEFAULT_WINDOWS_PROGRAM);
}

std::filesystem::path WineTest::Probe() {
  return FromEnvironment("ORVANTA_WINDOWS_PROBE", ORVANTA_DEFAULT_WINDOWS_PROBE);
}

void WineTest::SetUp() {
  if (!std::filesystem::exists(Program())) {
    GTEST_FAIL() << "no Windows program at " << Program()
                 << ": build it with scripts/build-windows, or name it in "
                    "ORVANTA_WINDOWS_PROGRAM";
  }
  WaitForEarlierWinePrograms();
}

void WaitForEarlierWinePrograms() {
  // wineserver -w returns once the prefix's server has ended; the command is given sixty seconds.
  harness::RunCommand({"wineserver", "-w"}, {}, "", std::chrono::seconds(60));
}

harness::WindowId WineTest::StartUnderWine(const std::filesystem::path& exe) {
  return Start(exe.string(), 0, {"env", kJapaneseLocale, "wine"});
}

harness::WindowGeometry WineTest::PlaceAfterLoad(harness::WindowId window, int x, int y) {
  EXPECT_TRUE(WaitForLog("paint ", 2)) << Log();
  return WaitForPlace(window, x, y);
}

harness::WindowId WineTest::WaitForSecondWindow(harness::WindowId known) {
  const std::vector<harness::WindowId> windows =
      desktop_.WaitForWindows(program_->Pid(), 2, harness::kPatience);
  EXPECT_EQ(windows.size(), 2u) << Log();
  if (windows.size() != 2) return 0;
  // The window that is not `known`; when neither is, the first.
  return windows[0] == known ? windows[1] : windows[0];
}

void WineTest::ClickOk(harness::WindowId box) {
  // The button sits in the middle of the bottom edge. A key would need the input focus, which
  // wine does not take from xdotool without a window manager.
  const harness::WindowGeometry b = desktop_.Geometry(box);
  desktop_.Click(b.x + b.width / 2, b.y + b.height - 27);
}

std::string WineTest::SettingFileBytes() const {
  std::ifstream in(folder_ / "setting.dat", std::ios::binary);
  // A missing file gives an empty string, since the failed stream yields no bytes.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace wine_test
