/*
 * Opens Xft fonts and allocates Xft colours on first use, caches each in a vector that is searched
 * in order, and frees them all when the painter goes. Metrics, MeasureRun and Advance measure
 * through the cached font for a face and size. Draw sets the canvas clip once, then draws each
 * placed run with its own run's font in one shared colour. A face and size that Xft cannot open is
 * cached as null, so it is not matched again; it measures as zero and draws nothing.
 */
#include "platform/x11/text_painter.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xft/Xft.h>

namespace platform::x11 {
namespace {

// Passes the char32_t data unchanged to Xft's 32-bit calls, which take one FcChar32 per character.
const FcChar32* XftChars(std::u32string_view text) {
  return reinterpret_cast<const FcChar32*>(text.data());
}

}  // namespace

struct TextPainter::Colour {
  Fl_Color colour;
  XftColor xft;
};

TextPainter::TextPainter(fonts::FontFaces& faces) : faces_(faces), display_(fl_display) {}

TextPainter::~TextPainter() {
  for (Colour& colour : colours_) {
    XftColorFree(display_, fl_visual->visual, fl_colormap, &colour.xft);
  }
  for (const OpenFont& open : fonts_) {
    if (open.font != nullptr) XftFontClose(display_, open.font);
  }
}

XftFont* TextPainter::FontFor(fonts::FaceId face, int pixels) {
  for (const OpenFont& open : fonts_) {
    if (open.face == face && open.pixels == pixels) return open.font;
  }
  // Asked the way the toolkit asks for its own fonts, so that the dialogs' buttons and the
  // texts drawn here agree: family, bold or medium weight, upright, size in pixels.
  const fonts::FontFace& wanted = faces_.Face(face);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, wanted.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixels);
  FcResult result = FcResultNoMatch;
  FcPattern* match = XftFontMatch(display_, fl_screen, pattern, &result);
  FcPatternDestroy(pattern);
  // On success the font owns the match.
  XftFont* font = match != nullptr ? XftFontOpenPattern(display_, match) : nullptr;
  if (font == nullptr && match != nullptr) FcPatternDestroy(match);
  // A failed open is cached as well, so the next call for that face and size returns null at once
  // instead of matching again.
  fonts_.push_back(OpenFont{face, pixels, font});
  return font;
}

const TextPainter::Colour& TextPainter::ColourFor(Fl_Color colour) {
  for (const Colour& known : colours_) {
    if (known.colour == colour) return known;
  }
  uchar red = 0, green = 0, blue = 0;
  Fl::get_color(colour, red, green, blue);
  // Widens 8-bit channels to XRender's 16 bits: 255 × 257 = 65535 and 0 stays 0. Alpha is fully
  // opaque.
  const XRenderColor wanted{static_cast<unsigned short>(red * 257),
                            static_cast<unsigned short>(green * 257),
                            static_cast<unsigned short>(blue * 257), 0xFFFF};
  Colour made{colour, {}};
  XftColorAllocValue(display_, fl_visual->visual, fl_colormap, &wanted, &made.xft);
  colours_.push_back(made);
  // The reference points into colours_, so it holds only until the next new colour is pushed.
  return colours_.back();
}

fonts::FaceMetrics TextPainter::Metrics(fonts::FaceId face, int pixels) {
  const XftFont* font = FontFor(face, pixels);
  // Without a font, the ascent is the pixel size and the descent is zero; for example, 16 pixels
  // gives 16 and 0.
  if (font == nullptr) return fonts::FaceMetrics{pixels, 0};
  return fonts::FaceMetrics{font->ascent, font->descent};
}

double TextPainter::MeasureRun(fonts::FaceId face, int pixels, std::u32string_view text) {
  XftFont* font = FontFor(face, pixels);
  if (font == nullptr || text.empty()) return 0;
  XGlyphInfo extents{};
  XftTextExtents32(display_, font, XftChars(text), static_cast<int>(text.size()), &extents);
  // xOff is where the pen stands after the whole run, which is its advance rather than its inked
  // width.
  return extents.xOff;
}

double TextPainter::Advance(fonts::FaceId face, int pixels, char32_t c) {
  // Measures one character as a run of length one, so its advance agrees with MeasureRun.
  return MeasureRun(face, pixels, std::u32string_view(&c, 1));
}

void TextPainter::Draw(TextCanvas& canvas, const std::vector<fonts::PlacedRun>& runs,
                       const view::PixelRect& clip, Fl_Color colour) {
  // Returning before ColourFor and ClipTo means an empty clip or no runs allocates no colour and
  // leaves the canvas's clip unchanged.
  if (clip.Empty() || runs.empty()) return;
  const Colour& ink = ColourFor(colour);
  canvas.ClipTo(clip);
  for (const fonts::PlacedRun& run : runs) {
    XftFont* font = FontFor(run.face, run.pixels);
    if (font == nullptr) continue;
    XftDrawString32(canvas.Draw(), &ink.xft, font, run.x, run.baseline, XftChars(run.chars),
                    static_cast<int>(run.chars.size()));
  }
}

}  // namespace platform::x11
