// The X11 view's glyphs: Xft fonts, opened per face and size, that measure characters for the
// shared text front-end (fonts::GlyphText) and draw its placed runs, each run in its own face,
// so that characters the main face lacks (the kanji of a Japanese date) show in a face that has
// them.
#pragma once

#include <FL/Enumerations.H>

#include <string_view>
#include <vector>

#include "platform/fonts/font_faces.h"
#include "platform/fonts/glyph_text.h"
#include "platform/view/pixel_rect.h"
#include "platform/x11/text_canvas.h"

typedef struct _XftFont XftFont;  // Xft's, declared the way its header does

namespace platform::x11 {

class TextPainter final : public fonts::GlyphSource {
 public:
  // Needs the toolkit's display open, for as long as the painter lives; it closes the fonts it
  // opened when it goes.
  explicit TextPainter(fonts::FontFaces& faces);
  ~TextPainter() override;
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  fonts::FaceMetrics Metrics(fonts::FaceId face, int pixels) override;
  // The advance of `c` as Xft places it.
  double Advance(fonts::FaceId face, int pixels, char32_t c) override;
  // The advance of a whole text drawn in one face: what the layout's sums must agree with.
  double MeasureRun(fonts::FaceId face, int pixels, std::u32string_view text);

  // Draws `runs` in `colour`, only inside `clip`: the caller has repainted what lies under that
  // part and nothing else.
  void Draw(TextCanvas& canvas, const std::vector<fonts::PlacedRun>& runs,
            const view::PixelRect& clip, Fl_Color colour);

 private:
  struct OpenFont {
    fonts::FaceId face;
    int pixels;
    XftFont* font;
  };
  struct Colour;

  // The face at that size, opened on first use; null where Xft has no font at all.
  XftFont* FontFor(fonts::FaceId face, int pixels);
  const Colour& ColourFor(Fl_Color colour);

  fonts::FontFaces& faces_;
  Display* display_;
  std::vector<OpenFont> fonts_;
  std::vector<Colour> colours_;
};

// The X11 view's text: its fonts behind the shared front-end.
struct X11Text {
  explicit X11Text(fonts::FontFaces& faces) : painter(faces), text(faces, painter) {}
  TextPainter painter;
  fonts::GlyphText text;
};

}  // namespace platform::x11
