#include "platform/win32/label_fonts.h"

#include <algorithm>

namespace platform::win32 {

LabelFonts::~LabelFonts() { Forget(); }

void LabelFonts::Forget() {
  for (const auto& [label, font] : fonts_) DeleteObject(font);
  fonts_.clear();
}

HFONT LabelFonts::FontOf(const Label& label) {
  for (const auto& [known, font] : fonts_) {
    if (known == &label) return font;
  }
  LOGFONTW wanted{};
  // A negative height asks for the character height rather than the cell height: 24 points
  // are 32 pixels of character at 96 DPI.
  wanted.lfHeight = -scale_.FontPixels(label.Font().points);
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
  fonts_.emplace_back(&label, font);
  return font;
}

}  // namespace platform::win32
