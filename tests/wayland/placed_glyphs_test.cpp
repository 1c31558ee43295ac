// Which parts of the sign a change of a label's text touches.
#include "platform/wayland/placed_glyphs.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::wayland {
namespace {

// At('9', 30) has ink PixelRect{31, 5, 10, 15}, so equal characters at equal pens compare equal. A
// space gets an empty PixelRect and so contributes no ink of its own.
PlacedGlyph At(char32_t c, int pen, int width = 10) {
  return PlacedGlyph{0, 20, c, c == U' ' ? PixelRect{} : PixelRect{pen + 1, 5, width, 15}, pen, 0};
}

TEST(ChangedInkTest, OnlyTheGlyphsThatDifferAreRepainted) {
  // The text "1:59", with pens at 0, 12, 18 and 30.
  const std::vector<PlacedGlyph> time{At(U'1', 0), At(U':', 12), At(U'5', 18), At(U'9', 30)};
  struct Case {
    const char* what;
    std::vector<PlacedGlyph> after;
    std::vector<PixelRect> changed;
  };
  // Glyphs are compared index by index, and each differing index lists the old glyph's ink before
  // the new one's. Beyond the shorter text, only the side that has a glyph counts: in "grows",
  // index 4 adds just the new '0' at 42. In the last case the inks are equal but the second field
  // differs, so the same rect appears twice.
  const Case cases[] = {
      {"the same text", time, {}},
      {"the last digit changes",
       {At(U'1', 0), At(U':', 12), At(U'5', 18), At(U'0', 30)},
       {At(U'9', 30).ink, At(U'0', 30).ink}},
      {"the text grows and shifts",
       {At(U'1', 0), At(U'0', 12), At(U':', 24), At(U'0', 30), At(U'0', 42)},
       {At(U':', 12).ink, At(U'0', 12).ink, At(U'5', 18).ink, At(U':', 24).ink, At(U'9', 30).ink,
        At(U'0', 30).ink, At(U'0', 42).ink}},
      {"the text shrinks", {At(U'1', 0), At(U':', 12)}, {At(U'5', 18).ink, At(U'9', 30).ink}},
      {"the same letter drawn smaller",
       {At(U'1', 0), At(U':', 12), At(U'5', 18), PlacedGlyph{0, 18, U'9', At(U'9', 30).ink, 30, 0}},
       {At(U'9', 30).ink, At(U'9', 30).ink}},
  };
  for (const Case& c : cases) {
    // Naming the case shows which one failed.
    EXPECT_EQ(ChangedInk(time, c.after), c.changed) << c.what;
  }
}

// The blank moves from 10 to 12 and pushes 'A' from 14 to 16. Only A's old and new inks are
// expected: the blank's empty rect and the unchanged '9' are absent.
TEST(ChangedInkTest, ABlankHasNoInkButTheGlyphsItMovesCount) {
  const std::vector<PlacedGlyph> before{At(U'9', 0), At(U' ', 10), At(U'A', 14)};
  const std::vector<PlacedGlyph> after{At(U'9', 0), At(U' ', 12), At(U'A', 16)};
  EXPECT_EQ(ChangedInk(before, after),
            (std::vector<PixelRect>{At(U'A', 14).ink, At(U'A', 16).ink}));
}

}  // namespace
}  // namespace platform::wayland
