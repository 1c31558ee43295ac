// The Windows program under wine on a private Xvfb, driven like the Linux program. The program
// and the probe are found through ORVANTA_WINDOWS_PROGRAM and ORVANTA_WINDOWS_PROBE, else in the
// source tree's build-windows/. Without the program the tests fail. The wine prefix
// (WINEPREFIX, WINEDEBUG) comes from the environment.
#pragma once

#include <filesystem>
#include <string>

#include "tests/harness/desktop_test.h"

namespace wine_test {

// A Japanese Windows: wine takes the user's locale and code page from LANG.
inline constexpr char kJapaneseLocale[] = "LANG=ja_JP.UTF-8";

// Waits until every program that runs in the wine prefix has ended, and its server with them.
// wine's desktop process belongs to the prefix's server, and the first program of a session
// makes it with that program's display. The Windows unit suites run with no display, and their
// desktop process stays some seconds after them: a program started under wine in that time
// would show its windows on no display at all. The wine tests run one at a time, so whatever
// runs in the prefix then was started before the test.
void WaitForEarlierWinePrograms();

class WineTest : public harness::DesktopTest {
 public:
  static std::filesystem::path Program();
  static std::filesystem::path Probe();

 protected:
  // Fails the test when the Windows program has not been built: a suite that skipped every
  // test would pass unseen. Then waits for the wine programs of earlier tests to end.
  void SetUp() override;

  // Starts `exe` under wine in a Japanese locale, from a copy in the test's folder (setting.dat
  // goes beside it), and waits until its window has been painted. Returns the window, or 0
  // after a test failure.
  harness::WindowId StartUnderWine(const std::filesystem::path& exe);

  // Waits until Form_Load has run to its end (its second paint shows the labels that it fills
  // after it has applied the stored place), then until the window stands at x, y; returns
  // where it stands then.
  harness::WindowGeometry PlaceAfterLoad(harness::WindowId window, int x, int y);

  // Waits until the process shows `count` windows and returns the one that is not `known`, or
  // 0 after a test failure.
  harness::WindowId WaitForSecondWindow(harness::WindowId known);

  // Clicks the OK button of a message box with one button.
  void ClickOk(harness::WindowId box);

  std::string SettingFileBytes() const;
};

}  // namespace wine_test
