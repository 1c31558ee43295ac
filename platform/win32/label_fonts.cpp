#include "platform/win32/label_fonts.h"

#include <algorithm>

namespace platform::win32 {

LabelFonts::~LabelFonts() { Forget(); }

void LabelFonts::Forget() {
  for (const Made& made : fonts_) DeleteObject(made.font);
  fonts_.clear();
}

HFONT LabelFonts::FontOf(const Label& label, int pixels) {
  for (const Made& made : fonts_) {
    if (made.label == &label && made.pixels == pixels) return made.font;
  }
  LOGFONTW wanted{};
  // A negative height asks for the character height rather than the cell height: 24 points
  // are 32 pixels of character at 96 DPI.
  wanted.lfHeight = -pixels;
  wanted.lfWeight = FW_NORMAL;
  wanted.lfCharSet = ANSI_CHARSET;
  wanted.lfOutPrecision = OUT_DEFAULT_PRECIS;
  wanted.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  wanted.lfQuality = DEFAULT_QUALITY;
  wanted.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  const Text& name = label.Font().name;
  const std::size_t length = std::min<std::size_t>(name.size(), LF_FACESIZE - 1);
  std::copy_n(name.begin(), length, wanted.lfFaceName);
  HFONT font = CreateFontIndirectW(&wanted);
  if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  fonts_.push_back(Made{&label, pixels, font});
  return font;
}

view::PixelSize LabelMeasurer::Measure(std::u16string_view text, int pixels, int width) {
  SelectObject(dc_, fonts_.FontOf(label_, pixels));
  RECT taken{0, 0, width, 0};
  // The same layout as the paint's, which DT_CALCRECT measures without drawing: a word wider
  // than the box widens the rectangle.
  DrawTextW(dc_, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()),
            &taken, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
  return view::PixelSize{taken.right - taken.left, taken.bottom - taken.top};
}

}  // namespace platform::win32
