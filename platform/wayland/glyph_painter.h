// Draws laid-out text with FreeType into a pixel view: the X11 view's faces and layout, each
// run in its own face, so that characters the main face lacks show in a face that has them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/fonts/font_faces.h"
#include "platform/view/text_layout.h"
#include "platform/wayland/pixel_view.h"
#include "platform/wayland/placed_glyphs.h"

typedef struct FT_LibraryRec_* FT_Library;  // FreeType's, declared the way its header does
typedef struct FT_FaceRec_* FT_Face;

namespace platform::wayland {

class GlyphPainter {
 public:
  explicit GlyphPainter(fonts::FontFaces& faces);
  ~GlyphPainter();
  GlyphPainter(const GlyphPainter&) = delete;
  GlyphPainter& operator=(const GlyphPainter&) = delete;

  // Draws `text` left-aligned from the box's top-left corner, broken at blanks and cut off at the
  // box, in `face` at `pixels` size; only inside `clip`, over what lies there.
  void Draw(const PixelView& target, std::u16string_view text, view::FaceId face, int pixels,
            const PixelRect& box, const PixelRect& clip, std::uint32_t colour,
            view::LongWords long_words);
  // The glyphs that Draw draws for the same text in the same box, in order. The list is the
  // painter's own and holds until the next call.
  const std::vector<PlacedGlyph>& Place(std::u16string_view text, view::FaceId face, int pixels,
                                        const PixelRect& box, view::LongWords long_words);
  // Draws glyphs that Place gave, inside `box` and `clip`.
  void DrawPlaced(const PixelView& target, const std::vector<PlacedGlyph>& glyphs,
                  const PixelRect& box, const PixelRect& clip, std::uint32_t colour);
  // The width and height that `text` takes when laid out no wider than `width`.
  PixelRect Measure(std::u16string_view text, view::FaceId face, int pixels, int width,
                    view::LongWords long_words);
  // The advance of `c` in `face` at `pixels` size, in whole pixels as the glyphs are placed.
  double CharWidth(view::FaceId face, int pixels, char32_t c);

 private:
  struct Glyph {
    int left = 0;  // from the pen to the bitmap's left edge
    int top = 0;   // from the baseline up to the bitmap's top edge
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;  // width * height
  };
  struct OpenFace {
    view::FaceId face;
    int pixels;
    FT_Face ft;  // null where no font file serves the face
    int ascent;
    int descent;
  };

  OpenFace& FaceAt(view::FaceId face, int pixels);
  const Glyph& GlyphOf(OpenFace& open, char32_t c);
  const view::TextLayout& LayOut(std::u16string_view text, view::FaceId face, int pixels, int width,
                                 view::LongWords long_words);

  fonts::FontFaces& faces_;
  FT_Library library_ = nullptr;
  std::vector<std::unique_ptr<OpenFace>> open_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  struct LayoutKey {
    view::FaceId face = -1;
    int pixels = 0;
    int width = 0;
    view::LongWords long_words = view::LongWords::kKeep;
    bool operator==(const LayoutKey&) const = default;
  };
  view::TextLayout layout_;
  std::u16string laid_out_text_;  // what layout_ holds, and what its runs point into
  LayoutKey laid_out_key_;
  std::vector<PlacedGlyph> placed_;
};

}  // namespace platform::wayland
