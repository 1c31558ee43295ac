/*
 * Renders text through FreeType: FaceAt opens and keeps one face per face id and pixel size, found
 * through fontconfig, and GlyphOf renders and keeps each glyph's coverage keyed by face, size and
 * character. LayOut keeps the single most recent layout, so Measure, Place and Draw over the same
 * text lay it out once. Place walks that layout's lines and runs and gives each glyph its ink
 * rectangle in the painter's own list, which the next Place overwrites. DrawPlaced then blends
 * each visible glyph's coverage into the target, clipped to box and clip together.
 */
#include "platform/wayland/glyph_painter.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/text/utf.h"

namespace platform::wayland {
namespace {

// Lets the layout measure characters with the same rounded advances that Place moves the pen by,
// so lines break where the glyphs later land.
class PainterMetrics : public view::TextMetrics {
 public:
  PainterMetrics(GlyphPainter& painter, int pixels) : painter_(painter), pixels_(pixels) {}
  double Width(view::FaceId face, char32_t c) override {
    return painter_.CharWidth(face, pixels_, c);
  }

 private:
  GlyphPainter& painter_;
  int pixels_;
};

// The font file of a face, asked for the way the X11 view asks: family, bold or medium weight,
// upright, at the size in pixels.
FT_Face OpenFontFile(FT_Library library, const fonts::FontFace& wanted, int pixels) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, wanted.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixels);
  // The configured and default substitutions must fill the pattern before FcFontMatch, or the
  // match ignores aliases and defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return nullptr;
  // The file name belongs to `match`, so the face is opened before `match` is destroyed.
  FcChar8* file = nullptr;
  int index = 0;
  FT_Face face = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // FC_INDEX picks the face within a collection file; where it is absent, index stays 0.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) != 0) {
      face = nullptr;
    }
  }
  FcPatternDestroy(match);
  // A face whose size cannot be set is closed and null is returned, as for no font file.
  if (face != nullptr && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
    FT_Done_Face(face);
    face = nullptr;
  }
  return face;
}

}  // namespace

GlyphPainter::GlyphPainter(fonts::FontFaces& faces) : faces_(faces) {
  // With no library every face opens without a font file, drawing nothing at advance 0.
  if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

GlyphPainter::~GlyphPainter() {
  // Open faces are released before the library that made them.
  for (const auto& open : open_) {
    if (open->ft != nullptr) FT_Done_Face(open->ft);
  }
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

// A linear search over a few faces; OpenFace lives behind unique_ptr so references handed out stay
// valid when open_ grows. A face with no font file is kept too, with ascent equal to pixels and
// descent 0, so the lookup is not retried.
GlyphPainter::OpenFace& GlyphPainter::FaceAt(view::FaceId face, int pixels) {
  for (const auto& open : open_) {
    if (open->face == face && open->pixels == pixels) return *open;
  }
  FT_Face ft = library_ != nullptr ? OpenFontFile(library_, faces_.Face(face), pixels) : nullptr;
  int ascent = pixels;
  int descent = 0;
  if (ft != nullptr) {
    // Whole pixels, rounded outwards, as the X11 view's fonts report them.
    ascent = static_cast<int>((ft->size->metrics.ascender + 63) >> 6);
    descent = static_cast<int>((-ft->size->metrics.descender + 63) >> 6);
  }
  open_.push_back(std::make_unique<OpenFace>(OpenFace{face, pixels, ft, ascent, descent}));
  return *open_.back();
}

const GlyphPainter::Glyph& GlyphPainter::GlyphOf(OpenFace& open, char32_t c) {
  // 21 bits each for size and character, the rest for the face; face 1, 16 px, 'A' gives (1 << 42)
  // | (16 << 21) | 0x41.
  const std::uint64_t key = (static_cast<std::uint64_t>(open.face) << 42) |
                            (static_cast<std::uint64_t>(open.pixels & 0x1FFFFF) << 21) |
                            static_cast<std::uint64_t>(c & 0x1FFFFF);
  if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
  Glyph glyph;
  // A glyph that fails to load, or a face with no file, is still stored, empty and with advance 0,
  // so it is not loaded again.
  if (open.ft != nullptr && FT_Load_Char(open.ft, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
    const FT_GlyphSlot slot = open.ft->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // Rounded to the nearest pixel: an advance of 600 (9.375 px) gives (600 + 32) >> 6 = 9.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    // Only 8-bit grey bitmaps are copied; other modes keep their metrics but get no coverage, so
    // nothing is drawn for them.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      glyph.width = static_cast<int>(bitmap.width);
      glyph.height = static_cast<int>(bitmap.rows);
      glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
      for (int row = 0; row < glyph.height; ++row) {
        // The bitmap's pitch may exceed its width, so rows are copied one by one into a buffer
        // whose stride is exactly the width.
        std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, glyph.width,
                    glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
      }
    }
  }
  // An unordered_map keeps references to its elements across rehashing, so the returned Glyph
  // stays valid while more are added.
  return glyphs_.emplace(key, std::move(glyph)).first->second;
}

double GlyphPainter::CharWidth(view::FaceId face, int pixels, char32_t c) {
  return GlyphOf(FaceAt(face, pixels), c).advance;
}

const view::TextLayout& GlyphPainter::LayOut(std::u16string_view text, view::FaceId face,
                                             int pixels, int width, view::LongWords long_words) {
  // A tick measures the time to fit it, finds which glyphs changed and draws them: the same
  // layout three times. It is kept, over a copy of its text that its runs point into.
  const LayoutKey key{face, pixels, width, long_words};
  // A hit needs equal text content and an equal key; layout_ is then returned untouched.
  if (key == laid_out_key_ && text == laid_out_text_) return layout_;
  // The copy is made before laying out, because the runs of layout_ point into laid_out_text_.
  laid_out_text_.assign(text);
  laid_out_key_ = key;
  PainterMetrics metrics(*this, pixels);
  // Lets each character fall back to a face that has it.
  const view::FaceChooser face_for = [this, face](char32_t c) { return faces_.FaceFor(face, c); };
  view::LayOutText(laid_out_text_, width, face_for, metrics, long_words, layout_);
  return layout_;
}

const std::vector<PlacedGlyph>& GlyphPainter::Place(std::u16string_view text, view::FaceId face,
                                                    int pixels, const PixelRect& box,
                                                    view::LongWords long_words) {
  // Clearing here ends the list any earlier call returned.
  placed_.clear();
  const OpenFace& main = FaceAt(face, pixels);
  // Every line advances by the main face's height, even where its runs use other faces.
  const int line_height = main.ascent + main.descent;
  const int main_ascent = main.ascent;
  const view::TextLayout& layout = LayOut(text, face, pixels, box.w, long_words);
  int top = box.y;
  for (const view::TextLine& line : layout.Lines()) {
    // Lines below the box are cut off whole; a glyph may reach beyond its line, so the lines
    // above the bottom are all kept.
    if (top >= box.y + box.h) break;
    for (const view::TextRun& run : layout.Runs(line)) {
      OpenFace& open = FaceAt(run.face, pixels);
      // Each run starts at its own rounded x, then the pen moves by whole-pixel advances.
      int pen = box.x + static_cast<int>(std::lround(run.x));
      for (std::size_t i = 0; i < run.text.size();) {
        char32_t c = 0;
        // DecodeUtf16 returns the units consumed, so a surrogate pair moves i by 2.
        i += utf::DecodeUtf16(run.text.substr(i), c);
        const Glyph& glyph = GlyphOf(open, c);
        // The glyph's top sits glyph.top above the line's baseline at top + main_ascent: line top
        // 10, ascent 15, glyph.top 11 gives y = 14. A glyph with no coverage, such as a space,
        // gets an empty rectangle, so DrawPlaced skips it.
        const PixelRect ink = glyph.coverage.empty()
                                  ? PixelRect{}
                                  : PixelRect{pen + glyph.left, top + main_ascent - glyph.top,
                                              glyph.width, glyph.height};
        placed_.push_back(PlacedGlyph{run.face, pixels, c, ink, pen, top});
        pen += glyph.advance;
      }
    }
    top += line_height;
  }
  return placed_;
}

void GlyphPainter::DrawPlaced(const PixelView& target, const std::vector<PlacedGlyph>& glyphs,
                              const PixelRect& box, const PixelRect& clip, std::uint32_t colour) {
  const PixelRect visible = view::Intersection(box, clip);
  if (visible.Empty()) return;
  for (const PlacedGlyph& placed : glyphs) {
    if (view::Intersection(placed.ink, visible).Empty()) continue;
    // The face and glyph are normally still in the caches from Place, so nothing is rendered
    // again.
    const Glyph& glyph = GlyphOf(FaceAt(placed.face, placed.pixels), placed.c);
    target.Blend(glyph.coverage, glyph.width, glyph.height, glyph.width, placed.ink.x, placed.ink.y,
                 colour, visible);
  }
}

void GlyphPainter::Draw(const PixelView& target, std::u16string_view text, view::FaceId face,
                        int pixels, const PixelRect& box, const PixelRect& clip,
                        std::uint32_t colour, view::LongWords long_words) {
  // Nothing is laid out when the box lies wholly outside the clip.
  if (view::Intersection(box, clip).Empty()) return;
  DrawPlaced(target, Place(text, face, pixels, box, long_words), box, clip, colour);
}

PixelRect GlyphPainter::Measure(std::u16string_view text, view::FaceId face, int pixels, int width,
                                view::LongWords long_words) {
  const OpenFace& main = FaceAt(face, pixels);
  const int line_height = main.ascent + main.descent;
  const view::TextLayout& layout = LayOut(text, face, pixels, width, long_words);
  double widest = 0;
  for (const view::TextLine& line : layout.Lines()) widest = std::max(widest, line.width);
  // Width is the widest line rounded up; height is lines times line height, e.g. 3 lines of ascent
  // 15 and descent 4 give 57.
  return PixelRect{0, 0, static_cast<int>(std::ceil(widest)),
                   line_height * static_cast<int>(layout.Lines().size())};
}

}  // namespace platform::wayland
