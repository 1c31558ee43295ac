// The message box of the Windows program under wine in a Japanese locale, shown by the probe.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "tests/wine/wine_test.h"

namespace wine_test {
namespace {

class MessageBoxTest : public WineTest {
 protected:
  // Waits for a window of the program other than `known`, or returns 0.
  harness::WindowId WaitForWindowBesides(const std::vector<harness::WindowId>& known) {
    const auto deadline = std::chrono::steady_clock::now() + harness::kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      for (const harness::WindowId window : desktop_.WindowsOfProcess(program_->Pid())) {
        if (std::find(known.begin(), known.end(), window) == known.end()) return window;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }
};

TEST_F(MessageBoxTest, FileChecksBoxShowsItsJapaneseTextNotTheBoxesOfMissingGlyphs) {
  if (!std::filesystem::exists(Probe())) {
    GTEST_FAIL() << "no probe at " << Probe() << ": it is built with the Windows program";
  }
  const harness::WindowId window = StartUnderWine(Probe());
  ASSERT_NE(window, 0u);
  const harness::WindowId box = WaitForWindowBesides({window});
  ASSERT_NE(box, 0u) << Log();
  EXPECT_EQ(desktop_.Name(box), "ディスクエラー");
  const harness::WindowGeometry text_box = desktop_.Geometry(box);
  const harness::Screenshot text_shot = Shot();
  ClickOk(box);

  // The probe's second box: as many characters, none of which any face has.
  const harness::WindowId missing_box = WaitForWindowBesides({window, box});
  ASSERT_NE(missing_box, 0u) << Log();
  const harness::WindowGeometry missing = desktop_.Geometry(missing_box);
  const harness::Screenshot missing_shot = Shot();
  ClickOk(missing_box);
  EXPECT_EQ(program_->WaitFor(harness::kPatience), std::optional<int>(0)) << Log();

  // Were the kana missing from the face they are drawn in, both boxes would be alike: the same
  // size, with the same row of boxes.
  EXPECT_GT(text_shot.CountDark(text_box.x, text_box.y, text_box.width, text_box.height), 100);
  int differing = std::abs(text_box.width - missing.width) * text_box.height;
  for (int y = 0; y < std::min(text_box.height, missing.height); ++y) {
    for (int x = 0; x < std::min(text_box.width, missing.width); ++x) {
      const bool text_dark = text_shot.At(text_box.x + x, text_box.y + y).Dark();
      const bool missing_dark = missing_shot.At(missing.x + x, missing.y + y).Dark();
      differing += text_dark != missing_dark ? 1 : 0;
    }
  }
  EXPECT_GT(differing, 100);
}

}  // namespace
}  // namespace wine_test
