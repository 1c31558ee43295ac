/*
 * Gives each label the face and pixel size its text is drawn at. StyleOf keeps these per label,
 * and Pixels has the fit memo shrink the size where the caption would not fit its box, measuring
 * with the painter in the label's face.
 */
#include "platform/fltk/label_styles.h"

#include "platform/text/text.h"
#include "platform/view/label_fit.h"

namespace platform::x11 {
namespace {

// Measures a label's text with the painter's layout, in the label's face.
class PainterMeasurer final : public view::LabelMeasurer {
 public:
  PainterMeasurer(TextPainter& painter, fonts::FaceId face) : painter_(painter), face_(face) {}
  view::PixelSize Measure(std::u16string_view text, int pixels, int width) override {
    const view::PixelRect taken = painter_.Measure(text, face_, pixels, width, LongWords::kKeep);
    return view::PixelSize{taken.w, taken.h};
  }

 private:
  TextPainter& painter_;
  fonts::FaceId face_;
};

}  // namespace

LabelStyles::LabelStyles(const DisplayScale& scale, fonts::FontFaces& faces, TextPainter& painter)
    : scale_(scale), faces_(faces), painter_(painter) {}

const LabelStyles::Style& LabelStyles::StyleOf(const Label& label) {
  // This is a linear search keyed by the label's address; the first call for a label resolves its
  // face from the font name and its size from its points.
  for (const auto& [known, style] : styles_) {
    if (known == &label) return style;
  }
  const Style style{faces_.LabelFace(ToUtf8(label.Font().name)),
                    scale_.FontPixels(label.Font().points)};
  styles_.emplace_back(&label, style);
  return styles_.back().second;
}

int LabelStyles::Pixels(const Label& label, const view::PixelRect& box) {
  const Style& style = StyleOf(label);
  PainterMeasurer measurer(painter_, style.face);
  // The fit goes no smaller than LabelFit's smallest point size at this DPI.
  return fitted_sizes_.Pixels(&label, measurer, label.Caption(), view::PixelSize{box.w, box.h},
                              style.pixels, scale_.FontPixels(view::LabelFit::kSmallestPoints));
}

}  // namespace platform::x11
