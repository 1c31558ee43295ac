// The labels' text in GDI: a font per label and pixel size, measured and drawn with DrawTextW's
// own layout for a fixed box (from its corner, broken at blanks, cut off at its edges), in the
// colours of label_colours.h.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "platform/forms/label.h"
#include "platform/view/desktop_surface.h"
#include "platform/win32/label_colours.h"

namespace platform::win32 {

class TextPainter {
 public:
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;
  TextPainter();
  ~TextPainter();

  // The size `text` takes in `label`'s face at `pixels`, laid out in boxes `width` wide (a word
  // wider than that widens it).
  view::PixelSize Measure(const Label& label, std::u16string_view text, int pixels, int width);
  // Draws the label's text into `dc`, only inside `clip`; the DC is left as it was.
  void Draw(HDC dc, const view::LabelText& label, const view::PixelRect& clip);

  // The fonts made so far go, once the window's DPI has changed.
  void ForgetFonts();
  // Reads the system's colours and high-contrast setting again; true when the labels' colours
  // changed.
  bool ReadColours();

 private:
  struct Made {
    const Label* label;
    int pixels;
    HFONT font;
  };
  HFONT FontOf(const Label& label, int pixels);

  HDC measure_dc_ = nullptr;
  HGDIOBJ measure_dc_font_ = nullptr;  // the DC's own font, selected again after each use
  std::vector<Made> fonts_;
  LabelColours colours_;
};

}  // namespace platform::win32
