/*
 * Measures and places text for the views that draw their own glyphs. Character widths come from
 * the GlyphSource once per face, size and character and are then kept. A text is laid out through
 * view::LayOutText, with FontFaces choosing a face for each character. The last layout is kept, so
 * Measure and Place on the same text and settings share one layout. Place turns that layout's runs
 * into PlacedRuns whose characters point into one UTF-32 string the GlyphText owns.
 */
#include "platform/fonts/glyph_text.h"

#include <algorithm>
#include <cmath>

#include "platform/text/text.h"
#include "platform/text/utf.h"

namespace platform::fonts {
namespace {

// Gives LayOutText the widths at one pixel size through CharWidth, so layouts fill and reuse the
// same width caches.
class SourceMetrics final : public view::TextMetrics {
 public:
  SourceMetrics(GlyphText& text, int pixels) : text_(text), pixels_(pixels) {}
  double Width(FaceId face, char32_t c) override { return text_.CharWidth(face, pixels_, c); }

 private:
  GlyphText& text_;
  int pixels_;
};

}  // namespace

GlyphText::GlyphText(FontFaces& faces, GlyphSource& source) : faces_(faces), source_(source) {}

FaceId GlyphText::LabelFace(const LabelFont& font) {
  // A linear search keyed by the UTF-16 name; only a name's first lookup converts it to UTF-8 and
  // asks FontFaces.
  for (const auto& [name, face] : label_faces_) {
    if (name == font.name) return face;
  }
  const FaceId face = faces_.LabelFace(ToUtf8(font.name));
  label_faces_.emplace_back(font.name, face);
  return face;
}

double GlyphText::CharWidth(FaceId face, int pixels, char32_t c) {
  // ASCII goes to a table per face and size, found by a linear scan; a new table starts at -1
  // everywhere, and each entry is measured on its first use.
  if (c < 128) {
    auto table =
        std::find_if(ascii_widths_.begin(), ascii_widths_.end(),
                     [&](const AsciiWidths& t) { return t.face == face && t.pixels == pixels; });
    if (table == ascii_widths_.end()) {
      AsciiWidths unmeasured{face, pixels, {}};
      unmeasured.widths.fill(-1);
      table = ascii_widths_.insert(ascii_widths_.end(), unmeasured);
    }
    double& width = table->widths[c];
    if (width < 0) width = source_.Advance(face, pixels, c);
    return width;
  }
  // Packs the face from bit 42 up, the low 21 bits of pixels and of the character (enough for
  // every code point up to 0x10FFFF): face 1, 20 pixels and U+3042 give (1 << 42) | (20 << 21) |
  // 0x3042.
  const std::uint64_t key = (static_cast<std::uint64_t>(face) << 42) |
                            (static_cast<std::uint64_t>(pixels & 0x1FFFFF) << 21) |
                            static_cast<std::uint64_t>(c & 0x1FFFFF);
  if (const auto found = char_widths_.find(key); found != char_widths_.end()) {
    return found->second;
  }
  const double width = source_.Advance(face, pixels, c);
  char_widths_.emplace(key, width);
  return width;
}

int GlyphText::LineHeight(FaceId face, int pixels) {
  const FaceMetrics metrics = source_.Metrics(face, pixels);
  return metrics.ascent + metrics.descent;
}

const view::TextLayout& GlyphText::LayOut(std::u16string_view text, FaceId face, int pixels,
                                          int width, LongWords long_words) {
  const LayoutKey key{face, pixels, width, long_words};
  // With the same text and settings as the last call, the kept layout is returned unchanged.
  if (key == laid_out_key_ && text == laid_out_text_) return layout_;
  // The text is copied before laying out, since the runs point into laid_out_text_ and not into
  // the caller's string.
  laid_out_text_.assign(text);
  laid_out_key_ = key;
  SourceMetrics metrics(*this, pixels);
  const view::FaceChooser face_for = [this, face](char32_t c) { return faces_.FaceFor(face, c); };
  view::LayOutText(laid_out_text_, width, face_for, metrics, long_words, layout_);
  return layout_;
}

view::PixelSize GlyphText::Measure(std::u16string_view text, FaceId face, int pixels, int width,
                                   LongWords long_words) {
  const view::TextLayout& layout = LayOut(text, face, pixels, width, long_words);
  double widest = 0;
  for (const view::TextLine& line : layout.Lines()) widest = std::max(widest, line.width);
  // The widest line is rounded up to whole pixels: 41.2 gives 42. Three lines of height 19 give a
  // height of 57.
  return view::PixelSize{static_cast<int>(std::ceil(widest)),
                         LineHeight(face, pixels) * static_cast<int>(layout.Lines().size())};
}

const std::vector<PlacedRun>& GlyphText::Place(std::u16string_view text, FaceId face, int pixels,
                                               const view::PixelRect& box, LongWords long_words) {
  placed_.clear();
  placed_chars_.clear();
  // The base face's metrics set every line's height and baseline, including those of runs in other
  // faces.
  const FaceMetrics main = source_.Metrics(face, pixels);
  const int line_height = main.ascent + main.descent;
  const view::TextLayout& layout = LayOut(text, face, pixels, box.w, long_words);
  // The runs' characters go into one string first, and the views into it are taken after, as
  // the string may move while it grows.
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  int top = box.y;
  for (const view::TextLine& line : layout.Lines()) {
    // Stops at the first line whose top is at or below the box's bottom; a line that starts inside
    // the box stays.
    if (top >= box.y + box.h) break;
    for (const view::TextRun& run : layout.Runs(line)) {
      const std::size_t start = placed_chars_.size();
      for (std::size_t i = 0; i < run.text.size();) {
        char32_t c = 0;
        // DecodeUtf16 returns the code units it read: 2 for a surrogate pair, otherwise 1.
        i += utf::DecodeUtf16(run.text.substr(i), c);
        if (!view::IsInvisibleFormat(c)) placed_chars_ += c;
      }
      // A run made only of invisible characters gets no PlacedRun and no span, so that spans[n]
      // stays the span of placed_[n].
      if (placed_chars_.size() == start) continue;
      placed_.push_back(PlacedRun{
          run.face, pixels, box.x + static_cast<int>(std::lround(run.x)), top + main.ascent, {}});
      spans.emplace_back(start, placed_chars_.size() - start);
    }
    top += line_height;
  }
  const std::u32string_view all = placed_chars_;
  for (std::size_t n = 0; n < placed_.size(); ++n) {
    placed_[n].chars = all.substr(spans[n].first, spans[n].second);
  }
  return placed_;
}

}  // namespace platform::fonts
