// The text of the views that draw their own glyphs (X11 with Xft, Wayland with FreeType): the
// faces a label or a dialog asks for, the width of each character measured once, the layout of
// a text in a box (view::LayOutText), and where each run of its lines stands. A view's glyph
// machinery (GlyphSource) opens fonts and measures and draws glyphs; everything else is here,
// once. Invisible format characters (the direction marks of a right-to-left date) take no room
// and are never drawn: fonts mostly have no glyph for them, and drawn as one they show as stray
// marks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/fonts/font_faces.h"
#include "platform/forms/label.h"
#include "platform/view/pixel_rect.h"
#include "platform/view/text_layout.h"

namespace platform::fonts {

using view::LongWords;

struct FaceMetrics {
  int ascent = 0;
  int descent = 0;
};

// A view's fonts: it opens a face at a size on first use and keeps it.
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // The face's ascent and descent at a size of `pixels`, in whole pixels.
  virtual FaceMetrics Metrics(FaceId face, int pixels) = 0;
  // How far the pen moves after `c`, as the view places its glyphs.
  virtual double Advance(FaceId face, int pixels, char32_t c) = 0;
};

// One run of a laid-out line, where the view draws it: in one face, with its first pen position
// at x and its baseline at y, in pixels.
struct PlacedRun {
  FaceId face = 0;
  int pixels = 0;
  int x = 0;
  int baseline = 0;
  std::u32string_view chars;  // held by the GlyphText until its next Place
};

class GlyphText {
 public:
  GlyphText(FontFaces& faces, GlyphSource& source);
  GlyphText(const GlyphText&) = delete;
  GlyphText& operator=(const GlyphText&) = delete;

  FontFaces& Faces() { return faces_; }
  // The face of a label's font (the family it asks for, or the stand-in), and the dialogs' one.
  FaceId LabelFace(const LabelFont& font);
  FaceId InterfaceFace() { return faces_.InterfaceFace(); }

  // The width of `c` in `face` at `pixels`, measured once.
  double CharWidth(FaceId face, int pixels, char32_t c);
  // The height of one line of `face`.
  int LineHeight(FaceId face, int pixels);

  // The width and height `text` takes laid out no wider than `width`.
  view::PixelSize Measure(std::u16string_view text, FaceId face, int pixels, int width,
                          LongWords long_words);
  // The runs of `text` laid out from the top-left corner of `box`, no wider than it. Lines
  // below the box are cut off whole; those partly in it stay, as a glyph may reach beyond its
  // line. The list holds until the next call.
  const std::vector<PlacedRun>& Place(std::u16string_view text, FaceId face, int pixels,
                                      const view::PixelRect& box, LongWords long_words);

 private:
  struct AsciiWidths {
    FaceId face;
    int pixels;
    std::array<double, 128> widths;  // negative where not measured yet
  };
  struct LayoutKey {
    FaceId face = -1;
    int pixels = 0;
    int width = 0;
    LongWords long_words = LongWords::kKeep;
    bool operator==(const LayoutKey&) const = default;
  };

  const view::TextLayout& LayOut(std::u16string_view text, FaceId face, int pixels, int width,
                                 LongWords long_words);

  FontFaces& faces_;
  GlyphSource& source_;
  std::vector<std::pair<std::u16string, FaceId>> label_faces_;
  // ASCII widths in plain tables, which are quicker to reach than the map after the clock has
  // slept a second; the map holds the rest, by face, size and character.
  std::vector<AsciiWidths> ascii_widths_;
  std::unordered_map<std::uint64_t, double> char_widths_;
  // The last layout, over a copy of its text that its runs point into: a tick measures the
  // time to fit it and then draws it, the same layout twice or more.
  view::TextLayout layout_;
  std::u16string laid_out_text_;
  LayoutKey laid_out_key_;
  std::vector<PlacedRun> placed_;
  std::u32string placed_chars_;
};

}  // namespace platform::fonts
