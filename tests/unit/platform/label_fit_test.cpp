#include "platform/view/label_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace platform::view {
namespace {

// Characters half as wide as the size, lines 1.25 times as high; the text breaks at blanks
// like a label's. Counts the sizes it was asked about.
class FakeMeasurer : public LabelMeasurer {
 public:
  PixelSize Measure(std::u16string_view text, int pixels, int width) override {
    asked.push_back(pixels);
    const double char_width = pixels / 2.0;
    int lines = 1;
    double line = 0;
    double widest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find(u' ', start);
      if (end == std::u16string_view::npos) end = text.size();
      const double word = static_cast<double>(end - start) * char_width;
      if (line > 0 && line + char_width + word > width) {
        ++lines;
        line = word;
      } else {
        line += (line > 0 ? char_width : 0) + word;
      }
      widest = std::max(widest, line);
      start = end + 1;
    }
    return PixelSize{static_cast<int>(widest + 0.999), lines * pixels * 5 / 4};
  }
  std::vector<int> asked;
};

TEST(LabelFit, ShrinksOnlyWhatDoesNotFitToTheLargestSizeThatDoes) {
  const struct {
    const char* name;
    std::u16string text;
    PixelSize box;
    int own;
    int expected;
  } cases[] = {
      // The time label of the sign at 96 DPI is 217 x 97 pixels.
      {"a 24-hour time fits and keeps its size", u"22:19:35", {217, 97}, 50, 50},
      {"a 12-hour time shrinks onto one line", u"10:19:35 PM", {217, 97}, 59, 39},
      {"no blank to break at", u"下午10:19:35", {217, 97}, 59, 43},
      // Two lines hold a larger size than one where the box is tall enough for them.
      {"a tall box takes two lines", u"aaaa bbbb", {60, 200}, 40, 30},
      // The date label: one line high, so its text must fit on one line.
      {"a long date on one line", u"2026年12月12日 Sat", {217, 41}, 32, 28},
      {"nothing fits: the floor", u"an overly long text for any box", {20, 10}, 32, 9},
      {"a label already below the floor", u"10:19:35 PM", {20, 10}, 6, 6},
  };
  for (const auto& c : cases) {
    FakeMeasurer measurer;
    const int pixels = LabelFit::Pixels(measurer, c.text, c.box, c.own, 9);
    EXPECT_EQ(pixels, c.expected) << c.name;
    if (pixels < c.own && pixels > 9) {
      // The largest: one size larger would not fit.
      const PixelSize larger = measurer.Measure(c.text, pixels + 1, c.box.w);
      EXPECT_TRUE(larger.w > c.box.w || larger.h > c.box.h) << c.name;
    }
  }
}

// The fit runs on every tick of the clock, and each size tried may open a font.
TEST(LabelFit, TriesFewSizes) {
  FakeMeasurer measurer;
  LabelFit::Pixels(measurer, u"10:19:35 PM", {217, 97}, 59, 9);
  EXPECT_LE(measurer.asked.size(), 5u);
}

// The bounce repaints the labels 50 times a second with the same texts: those repaints measure
// nothing, while a new text, box or size is fitted anew, and each label keeps its own answer.
TEST(LabelFitMemo, MeasuresOnlyWhatChanged) {
  FakeMeasurer measurer;
  LabelFitMemo memo;
  const int time_label = 0;
  const int date_label = 0;
  const auto fit = [&](const void* key, std::u16string_view text, PixelSize box, int own) {
    measurer.asked.clear();
    const int pixels = memo.Pixels(key, measurer, text, box, own, 9);
    return std::pair{pixels, measurer.asked.size()};
  };
  EXPECT_EQ(fit(&time_label, u"10:19:35 PM", {217, 97}, 59).first, 39);
  EXPECT_EQ(fit(&date_label, u"2026年12月12日 Sat", {217, 41}, 32).first, 28);
  EXPECT_EQ(fit(&time_label, u"10:19:35 PM", {217, 97}, 59), std::pair(39, std::size_t{0}));
  EXPECT_EQ(fit(&date_label, u"2026年12月12日 Sat", {217, 41}, 32), std::pair(28, std::size_t{0}));
  EXPECT_EQ(fit(&time_label, u"22:19:35", {217, 97}, 50), std::pair(50, std::size_t{1}));
  EXPECT_GT(fit(&time_label, u"10:19:36 PM", {217, 97}, 59).second, 0u);
  EXPECT_GT(fit(&time_label, u"10:19:36 PM", {217, 97}, 88).second, 0u);  // a new DPI
  EXPECT_GT(fit(&time_label, u"10:19:36 PM", {300, 97}, 88).second, 0u);
}

}  // namespace
}  // namespace platform::view
