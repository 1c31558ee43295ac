// Xft's measure of the label faces, which the text layout relies on.
#include "platform/view/text_layout.h"

// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/fonts/font_faces.h"
#include "platform/forms/display_scale.h"
#include "platform/text/text.h"
#include "platform/x11/text_painter.h"
#include "tests/view/toolkit_display.h"

namespace platform::x11 {
namespace {

// The layout measures each character once and adds the widths up; that holds only while Xft
// places glyphs by their advances alone, with no kerning between them.
TEST(TextMetricsTest, XftMeasuresATextAsTheSumOfItsCharacters) {
  const view_test::ToolkitDisplay display;
  ASSERT_TRUE(display.Open());
  fonts::FontFaces faces;
  X11Text x11_text(faces);
  TextPainter& painter = x11_text.painter;
  const DisplayScale scale;
  const struct {
    fonts::FaceId face;
    int pixels;
  } styles[] = {{faces.LabelFace("Impact"), scale.FontPixels(44.25)},
                {faces.InterfaceFace(), scale.FontPixels(9)}};
  // Pairs that kerning fonts move closer together, digits and the clock's own marks.
  const std::u32string texts[] = {U"10:43:28 AM", U"23:59:59 PM", U"AVA To Wa yy",
                                  U"12/11/2026 Fri"};
  for (const auto& style : styles) {
    for (const std::u32string& text : texts) {
      const double whole = painter.MeasureRun(style.face, style.pixels, text);
      const std::u16string units(text.begin(), text.end());
      const view::PixelSize summed =
          x11_text.text.Measure(units, style.face, style.pixels, 100000, fonts::LongWords::kKeep);
      EXPECT_GT(whole, 0);
      EXPECT_EQ(summed.w, static_cast<int>(std::ceil(whole)))
          << faces.Face(style.face).family << " " << ToUtf8(units);
    }
  }
}

}  // namespace
}  // namespace platform::x11
