// The clock's texts under a Japanese locale, measured in the labels' face on a real (virtual)
// display: the whole time, seconds included, and the date with its weekday must each fit their
// label on one line. The C library's Japanese forms ("23時59分59秒", "2026年12月28日") did
// not: the label cut the seconds off, and the weekday went to a second line that the date
// label has no room for.
// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/clock/clock.h"
#include "platform/fonts/font_faces.h"
#include "platform/forms/display_scale.h"
#include "platform/x11/text_painter.h"
#include "sign/layout.h"
#include "tests/view/toolkit_display.h"

namespace platform::x11 {
namespace {

namespace layout = sign::layout;

class JapaneseClockTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::setlocale(LC_ALL, "ja_JP.UTF-8"), nullptr) << "ja_JP.UTF-8 is not installed";
    ASSERT_TRUE(display_.Open());
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }

  // The size that `text` takes in a label `width_twips` wide with a font of `points`.
  view::PixelSize Measure(const Text& text, float width_twips, float points) {
    return text_.text.Measure(text, face_, scale_.FontPixels(points), scale_.ToPixels(width_twips),
                              fonts::LongWords::kKeep);
  }
  int LineHeight(float points) { return text_.text.LineHeight(face_, scale_.FontPixels(points)); }

  const view_test::ToolkitDisplay display_;
  fonts::FontFaces faces_;
  X11Text text_{faces_};
  const DisplayScale scale_;
  const fonts::FaceId face_ = faces_.LabelFace("Impact");
};

TEST_F(JapaneseClockTexts, EveryTimeOfDayFitsTheTimeLabelWithItsSeconds) {
  const int width = scale_.ToPixels(layout::kLabelWidth);
  const int one_line = LineHeight(layout::kLabel2Points);
  std::string cut;  // the times that do not fit, listed once instead of failing 168 times
  for (int hour = 0; hour < 24; ++hour) {
    for (const int minute_and_second : {0, 11, 22, 33, 44, 55, 59}) {
      const Text text = TimeText({hour, minute_and_second, minute_and_second});
      ASSERT_FALSE(text.empty());
      const view::PixelSize size = Measure(text, layout::kLabelWidth, layout::kLabel2Points);
      if (size.w > width || size.h > one_line) {
        cut += ToUtf8(text) + " (" + std::to_string(size.w) + "x" + std::to_string(size.h) + ") ";
      }
    }
  }
  EXPECT_EQ(cut, "") << "the time label is " << width << " pixels wide, a line " << one_line
                     << " high, in " << faces_.Face(face_).family;
}

TEST_F(JapaneseClockTexts, TheDateAndItsWeekdayFitTheDateLabelOnOneLine) {
  const int width = scale_.ToPixels(layout::kLabelWidth);
  const int one_line = LineHeight(layout::kLabel1Points);
  ASSERT_LE(one_line, scale_.ToPixels(layout::kLabel1Height));
  for (const Date date : {Date{2026, 12, 28}, Date{2026, 1, 1}, Date{2099, 10, 20}}) {
    const Text text = DateText(date) + u" Wed";
    const view::PixelSize size = Measure(text, layout::kLabelWidth, layout::kLabel1Points);
    EXPECT_LE(size.w, width) << ToUtf8(text);
    EXPECT_LE(size.h, one_line) << ToUtf8(text) << " takes more than one line";
  }
}

}  // namespace
}  // namespace platform::x11
