/*
 * Finds font files through fontconfig, opens them with FreeType once per face and pixel size, and
 * renders each character once into an 8-bit coverage bitmap that is kept for the painter's life.
 * Metrics and Advance answer the text front-end from those caches. Glyphs then lays runs out glyph
 * by glyph into one reused list, and Draw blends the cached bitmaps of that list into a pixel
 * view, clipped. Every face, glyph and placed list is owned by the painter, and the references it
 * hands out rest on those caches.
 */
#include "platform/wayland/text_painter.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace platform::wayland {
namespace {

// The font file of a face, asked for the way the X11 view asks Xft: family, bold or medium
// weight, upright, at the size in pixels.
FT_Face OpenFontFile(FT_Library library, const fonts::FontFace& wanted, int pixels) {
  // fontconfig needs the configuration's substitutions and then the defaults applied to the
  // pattern before matching, in this order, or the match ignores the user's font settings.
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, wanted.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_MEDIUM);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixels);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  // The query pattern is no longer needed once matched; the match is a new pattern, destroyed
  // below on every path that gets past the null check.
  FcPatternDestroy(pattern);
  if (match == nullptr) return nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  FT_Face face = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // FC_INDEX picks the face inside a collection file; when the match has none, index stays 0,
    // the file's first face.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) != 0) {
      face = nullptr;
    }
  }
  FcPatternDestroy(match);
  // A face whose size cannot be set is closed and reported as null, the same as a face with no
  // font file.
  if (face != nullptr && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
    FT_Done_Face(face);
    face = nullptr;
  }
  return face;
}

}  // namespace

void TextPainter::Done::operator()(FT_LibraryRec_* library) const { FT_Done_FreeType(library); }
void TextPainter::Done::operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }

TextPainter::TextPainter(fonts::FontFaces& faces) : faces_(faces) {
  FT_Library library = nullptr;
  // If FreeType cannot start, library_ stays null, and every face opened later has no FreeType
  // face and only fallback metrics.
  if (FT_Init_FreeType(&library) == 0) library_.reset(library);
}

// Each face and size pair opened stays open for the painter's life; the entries are held by
// unique_ptr, so a reference returned here outlives later growth of open_.
TextPainter::OpenFace& TextPainter::FaceAt(fonts::FaceId face, int pixels) {
  for (const auto& open : open_) {
    if (open->face == face && open->pixels == pixels) return *open;
  }
  FT_Face ft = library_ ? OpenFontFile(library_.get(), faces_.Face(face), pixels) : nullptr;
  // Without a font file, this fallback built from `pixels` and 0 is what Metrics reports.
  fonts::FaceMetrics metrics{pixels, 0};
  if (ft != nullptr) {
    // Whole pixels, rounded outwards, as Xft reports them on X11.
    metrics.ascent = static_cast<int>((ft->size->metrics.ascender + 63) >> 6);
    metrics.descent = static_cast<int>((-ft->size->metrics.descender + 63) >> 6);
  }
  open_.push_back(std::make_unique<OpenFace>(
      OpenFace{face, pixels, std::unique_ptr<FT_FaceRec_, Done>(ft), metrics}));
  return *open_.back();
}

const TextPainter::Glyph& TextPainter::GlyphOf(fonts::FaceId face, int pixels, char32_t c) {
  // Face in the bits from 42 up, pixels in the 21 bits above the character, and the character in
  // 21 bits, enough for every Unicode code point. Face 1, 16 pixels, 'A' gives (1 << 42) | (16 <<
  // 21) | 0x41.
  const std::uint64_t key = (static_cast<std::uint64_t>(face) << 42) |
                            (static_cast<std::uint64_t>(pixels & 0x1FFFFF) << 21) |
                            static_cast<std::uint64_t>(c & 0x1FFFFF);
  if (const auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
  const OpenFace& open = FaceAt(face, pixels);
  Glyph glyph;
  // A character that fails to load keeps an all-zero glyph: no advance and no ink. It is cached
  // like any other, so the failure is not retried.
  if (open.ft && FT_Load_Char(open.ft.get(), c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
    const FT_GlyphSlot slot = open.ft->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // The advance is rounded to the nearest pixel: 600 (9.375 px) gives 632 >> 6 = 9.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    // Only grey bitmaps are copied; any other pixel mode leaves the coverage empty, so the glyph
    // advances the pen but draws nothing.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      glyph.width = static_cast<int>(bitmap.width);
      glyph.height = static_cast<int>(bitmap.rows);
      glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
      for (int row = 0; row < glyph.height; ++row) {
        // A FreeType row can be padded past its width (the pitch), so rows are copied one by one
        // into the tightly packed coverage.
        std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, glyph.width,
                    glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
      }
    }
  }
  // unordered_map keeps its references valid through rehashing, so the reference returned here
  // holds as the cache grows.
  return glyphs_.emplace(key, std::move(glyph)).first->second;
}

fonts::FaceMetrics TextPainter::Metrics(fonts::FaceId face, int pixels) {
  return FaceAt(face, pixels).metrics;
}

double TextPainter::Advance(fonts::FaceId face, int pixels, char32_t c) {
  return GlyphOf(face, pixels, c).advance;
}

const std::vector<PlacedGlyph>& TextPainter::Glyphs(const std::vector<fonts::PlacedRun>& runs) {
  // The list is rebuilt on every call, so an earlier result changes under anyone still holding it.
  placed_.clear();
  for (const fonts::PlacedRun& run : runs) {
    int pen = run.x;
    for (const char32_t c : run.chars) {
      const Glyph& glyph = GlyphOf(run.face, run.pixels, c);
      // The ink box sits at pen + left and baseline - top: pen 10, left 1, baseline 20, top 12
      // puts it at (11, 8). A glyph without coverage gets an empty box, which Draw's intersection
      // test skips.
      const view::PixelRect ink = glyph.coverage.empty()
                                      ? view::PixelRect{}
                                      : view::PixelRect{pen + glyph.left, run.baseline - glyph.top,
                                                        glyph.width, glyph.height};
      placed_.push_back(PlacedGlyph{run.face, run.pixels, c, ink, pen, run.baseline});
      // The pen moves by the same whole-pixel advance that Advance reports, so measured and drawn
      // widths agree.
      pen += glyph.advance;
    }
  }
  return placed_;
}

void TextPainter::Draw(const PixelView& target, const std::vector<PlacedGlyph>& glyphs,
                       const view::PixelRect& clip, std::uint32_t colour) {
  if (clip.Empty()) return;
  for (const PlacedGlyph& placed : glyphs) {
    if (view::Intersection(placed.ink, clip).Empty()) continue;
    // The lookup hits the cache that Glyphs filled; the coverage is packed, so its row stride is
    // the glyph's width.
    const Glyph& glyph = GlyphOf(placed.face, placed.pixels, placed.c);
    target.Blend(glyph.coverage, glyph.width, glyph.height, glyph.width, placed.ink.x, placed.ink.y,
                 colour, clip);
  }
}

}  // namespace platform::wayland
