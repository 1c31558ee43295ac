// The Wayland view's glyphs: FreeType faces, opened per face and size from the files fontconfig
// names, that measure characters for the shared text front-end (fonts::GlyphText) and draw its
// placed runs into shared memory, each run in its own face. The glyphs a paint drew can be
// listed, so that a change of a label's text repaints only the glyphs that differ.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/fonts/font_faces.h"
#include "platform/fonts/glyph_text.h"
#include "platform/view/pixel_rect.h"
#include "platform/wayland/pixel_view.h"
#include "platform/wayland/placed_glyphs.h"

struct FT_LibraryRec_;  // FreeType's
struct FT_FaceRec_;

namespace platform::wayland {

class TextPainter final : public fonts::GlyphSource {
 public:
  explicit TextPainter(fonts::FontFaces& faces);

  fonts::FaceMetrics Metrics(fonts::FaceId face, int pixels) override;
  // The advance of `c` in whole pixels, as the glyphs are placed.
  double Advance(fonts::FaceId face, int pixels, char32_t c) override;

  // Where each glyph of `runs` lands. The list is the painter's own and holds until the next
  // call.
  const std::vector<PlacedGlyph>& Glyphs(const std::vector<fonts::PlacedRun>& runs);
  // Draws `glyphs` (as Glyphs gave them) in `colour`, only inside `clip`, over what lies there.
  void Draw(const PixelView& target, const std::vector<PlacedGlyph>& glyphs,
            const view::PixelRect& clip, std::uint32_t colour);

 private:
  struct Glyph {
    int left = 0;  // from the pen to the bitmap's left edge
    int top = 0;   // from the baseline up to the bitmap's top edge
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;  // width * height
  };
  // Closes what FreeType opened.
  struct Done {
    void operator()(FT_LibraryRec_* library) const;
    void operator()(FT_FaceRec_* face) const;
  };
  struct OpenFace {
    fonts::FaceId face;
    int pixels;
    std::unique_ptr<FT_FaceRec_, Done> ft;  // null where no font file serves the face
    fonts::FaceMetrics metrics;
  };

  OpenFace& FaceAt(fonts::FaceId face, int pixels);
  const Glyph& GlyphOf(fonts::FaceId face, int pixels, char32_t c);

  fonts::FontFaces& faces_;
  // Before the faces, which go first.
  std::unique_ptr<FT_LibraryRec_, Done> library_;
  std::vector<std::unique_ptr<OpenFace>> open_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::vector<PlacedGlyph> placed_;
};

// The Wayland view's text: the faces, its fonts, and the shared front-end over them.
struct WaylandText {
  WaylandText() : painter(faces), text(faces, painter) {}
  fonts::FontFaces faces;
  TextPainter painter;
  fonts::GlyphText text;
};

}  // namespace platform::wayland
