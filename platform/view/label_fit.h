// The size a label draws its text at. A label shows its text at its own font size, broken at
// blanks and cut off at its box. Where that would cut the text off (a 12-hour time with its
// "PM" broken onto a line the box has no room for, a Korean time whose digits follow a word for
// the afternoon, a Chinese time with no blank to break at), the clock would not show the time,
// so the label draws the text at the largest smaller size at which the whole of it fits its
// box. A text that fits at the label's own size keeps that size, so nothing changes where
// nothing was cut.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/view/pixel_rect.h"

namespace platform::view {

// Measures a text as the view draws it; each view implements it with its own text layout.
class LabelMeasurer {
 public:
  virtual ~LabelMeasurer() = default;
  // The size that `text` takes in the label's face at `pixels` font size, broken at blanks
  // into lines no wider than `width`; a word wider than that stays whole and sticks out.
  virtual PixelSize Measure(std::u16string_view text, int pixels, int width) = 0;
};

class LabelFit {
 public:
  // The smallest size the fit shrinks a text to, in points: about 9 pixels at 96 DPI, where
  // the digits and the CJK characters of a clock can still be told apart. A text that does not
  // fit even then is drawn at this size and cut off, which shows more of it than any smaller
  // size would let one read.
  static constexpr double kSmallestPoints = 7;

  // The font size in pixels at which `text` shows in a box of `box` pixels: `own_pixels` where
  // it fits there; otherwise the largest size below that at which it fits, but never below
  // `floor_pixels` (never above own_pixels either).
  static int Pixels(LabelMeasurer& measurer, std::u16string_view text, PixelSize box,
                    int own_pixels, int floor_pixels);
};

// LabelFit's answers, remembered per label. A view repaints a label far more often than its
// text changes (the bounce moves the labels 50 times a second, the clock's text changes once),
// and a text that does not fit costs several measures; the answer holds while the label's text,
// box and sizes stay as they were.
class LabelFitMemo {
 public:
  // LabelFit::Pixels for the label `key`, measured only when something it depends on changed.
  int Pixels(const void* key, LabelMeasurer& measurer, std::u16string_view text, PixelSize box,
             int own_pixels, int floor_pixels);

 private:
  struct Answer {
    const void* key = nullptr;
    std::u16string text;
    PixelSize box;
    int own_pixels = 0;
    int floor_pixels = 0;
    int pixels = 0;
  };
  std::vector<Answer> answers_;
};

}  // namespace platform::view
