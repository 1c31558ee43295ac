/*
 * Measures and draws label text with GDI. FontOf makes a font the first time a label is asked for
 * at a given pixel size and keeps it in fonts_ until ForgetFonts. Measure borrows a private memory
 * DC and selects that DC's own font back afterwards, so no cached font stays selected there. Draw
 * clips to the part of the label's box inside the paint's clip, fills the optional box colour,
 * writes the text and returns the DC to its saved state. Colours are read at construction and
 * again through ReadColours.
 */
#include "platform/win32/text_painter.h"

#include <algorithm>

namespace platform::win32 {
namespace {

// Measure and Draw share these flags, so a measured size matches the drawn text; DT_NOPREFIX shows
// '&' as itself rather than as an underline marker.
constexpr UINT kLayout = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX;

const wchar_t* Wide(std::u16string_view text) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");
  // Only a cast, with no copy or terminator added: every caller passes the length to DrawTextW as
  // well.
  return reinterpret_cast<const wchar_t*>(text.data());
}

SystemColours ReadSystemColours() {
  SystemColours system;
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  // When SystemParametersInfoW fails, high contrast counts as off.
  system.high_contrast =
      SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
      (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
  system.button_text = GetSysColor(COLOR_BTNTEXT);
  system.window_text = GetSysColor(COLOR_WINDOWTEXT);
  system.window = GetSysColor(COLOR_WINDOW);
  return system;
}

}  // namespace

TextPainter::TextPainter() : measure_dc_(CreateCompatibleDC(nullptr)) {
  // Kept so Measure can select it back after each use.
  if (measure_dc_ != nullptr) measure_dc_font_ = GetCurrentObject(measure_dc_, OBJ_FONT);
  colours_ = ColoursForLabels(ReadSystemColours());
}

TextPainter::~TextPainter() {
  if (measure_dc_ != nullptr) DeleteDC(measure_dc_);
  ForgetFonts();
}

void TextPainter::ForgetFonts() {
  for (const Made& made : fonts_) DeleteObject(made.font);
  fonts_.clear();
}

bool TextPainter::ReadColours() {
  const LabelColours now = ColoursForLabels(ReadSystemColours());
  // An unchanged reading leaves colours_ untouched and reports false.
  if (now == colours_) return false;
  colours_ = now;
  return true;
}

HFONT TextPainter::FontOf(const Label& label, int pixels) {
  // A linear search keyed on the label's address and the size, so one label at 16 and 24 pixels
  // holds two fonts.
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
  // At most LF_FACESIZE - 1 units are copied, so a longer name is cut and the zeroed last unit
  // still ends the string.
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), LF_FACESIZE - 1), wanted.lfFaceName);
  // The system picks a stand-in for a face it does not have.
  HFONT font = CreateFontIndirectW(&wanted);
  // The fallback is cached like a made font, so it is not asked for again.
  if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  fonts_.push_back(Made{&label, pixels, font});
  return font;
}

view::PixelSize TextPainter::Measure(const Label& label, std::u16string_view text, int pixels,
                                     int width) {
  // Without a measuring DC every text measures 0 x 0.
  if (measure_dc_ == nullptr) return view::PixelSize{};
  SelectObject(measure_dc_, FontOf(label, pixels));
  // DT_CALCRECT grows the bottom from 0 to the text's height and may move the right edge.
  RECT taken{0, 0, width, 0};
  DrawTextW(measure_dc_, Wide(text), static_cast<int>(text.size()), &taken, kLayout | DT_CALCRECT);
  SelectObject(measure_dc_, measure_dc_font_);
  return view::PixelSize{taken.right - taken.left, taken.bottom - taken.top};
}

void TextPainter::Draw(HDC dc, const view::LabelText& label, const view::PixelRect& clip) {
  const view::PixelRect inside = view::Intersection(label.box, clip);
  // A label wholly outside the clip changes nothing in the DC.
  if (inside.Empty()) return;
  const int saved = SaveDC(dc);
  // Text spilling past the box, or past the area being painted, is cut off.
  IntersectClipRect(dc, inside.x, inside.y, inside.x + inside.w, inside.y + inside.h);
  if (colours_.box) {
    const RECT area{inside.x, inside.y, inside.x + inside.w, inside.y + inside.h};
    HBRUSH brush = CreateSolidBrush(*colours_.box);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
  }
  // Letters only, over whatever lies beneath.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colours_.text);
  SelectObject(dc, FontOf(label.label, label.pixels));
  // The layout uses the whole box, not just the visible part, so a partial repaint puts each
  // letter where a full one would.
  RECT box{label.box.x, label.box.y, label.box.x + label.box.w, label.box.y + label.box.h};
  DrawTextW(dc, Wide(label.text), static_cast<int>(label.text.size()), &box, kLayout);
  // The font leaves the DC with the rest of its state.
  RestoreDC(dc, saved);
}

}  // namespace platform::win32
