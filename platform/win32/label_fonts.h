// The fonts of a form's labels as GDI fonts, made once per label and pixel size and kept until
// the scale changes.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "platform/forms/label.h"
#include "platform/view/label_fit.h"

namespace platform::win32 {

class LabelFonts {
 public:
  LabelFonts() = default;
  ~LabelFonts();
  LabelFonts(const LabelFonts&) = delete;
  LabelFonts& operator=(const LabelFonts&) = delete;

  // The label's face with a character height of `pixels`: normal weight, upright, in the
  // Western (ANSI) character set, as the labels were designed. The system picks a stand-in for
  // a face it does not have.
  HFONT FontOf(const Label& label, int pixels);
  // Deletes the fonts made so far, once the scale has changed; none of them may still be
  // selected into a device context.
  void Forget();

 private:
  struct Made {
    const Label* label;
    int pixels;
    HFONT font;
  };
  std::vector<Made> fonts_;
};

// Measures a label's text as DrawTextW lays it out in the label's face (DT_CALCRECT), for the
// view core's shrink-to-fit rule. Leaves the device context's font changed.
class LabelMeasurer final : public view::LabelMeasurer {
 public:
  LabelMeasurer(HDC dc, LabelFonts& fonts, const Label& label)
      : dc_(dc), fonts_(fonts), label_(label) {}
  view::PixelSize Measure(std::u16string_view text, int pixels, int width) override;

 private:
  HDC dc_;
  LabelFonts& fonts_;
  const Label& label_;
};

}  // namespace platform::win32
