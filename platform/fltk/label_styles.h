// The face and the size each label's text is drawn in: the face the label asks for (or its
// stand-in), at the label's own size, or smaller where its present text would not fit its box
// there (view::LabelFit).
#pragma once

#include <utility>
#include <vector>

#include "platform/fltk/text_painter.h"
#include "platform/fonts/font_faces.h"
#include "platform/forms/display_scale.h"
#include "platform/forms/label.h"
#include "platform/view/label_fit.h"
#include "platform/view/pixel_rect.h"

namespace platform::x11 {

class LabelStyles {
 public:
  LabelStyles(const DisplayScale& scale, fonts::FontFaces& faces, TextPainter& painter);

  fonts::FaceId Face(const Label& label) { return StyleOf(label).face; }
  // The size in pixels that the label's present text is drawn at in `box`, the label's box.
  int Pixels(const Label& label, const view::PixelRect& box);
  // The label's own size in pixels.
  int OwnPixels(const Label& label) { return StyleOf(label).pixels; }

 private:
  struct Style {
    fonts::FaceId face = 0;
    int pixels = 0;
  };
  const Style& StyleOf(const Label& label);

  const DisplayScale& scale_;
  fonts::FontFaces& faces_;
  TextPainter& painter_;
  std::vector<std::pair<const Label*, Style>> styles_;
  view::LabelFitMemo fitted_sizes_;
};

}  // namespace platform::x11
