#include "platform/win32/readable_text.h"

#include <gtest/gtest.h>

namespace platform::win32 {
namespace {

constexpr ColourRef Rgb(unsigned red, unsigned green, unsigned blue) {
  return red | green << 8 | blue << 16;
}

TEST(ReadableTextTest, ContrastRunsFromWhiteToBlack) {
  EXPECT_DOUBLE_EQ(ContrastOnWhite(Rgb(255, 255, 255)), 1.0);
  EXPECT_NEAR(ContrastOnWhite(Rgb(0, 0, 0)), 21.0, 1e-9);
  // Green weighs most in what the eye sees, blue least: the channels must not be swapped.
  EXPECT_LT(ContrastOnWhite(Rgb(0, 255, 0)), ContrastOnWhite(Rgb(255, 0, 0)));
  EXPECT_LT(ContrastOnWhite(Rgb(255, 0, 0)), ContrastOnWhite(Rgb(0, 0, 255)));
}

// The button-text colours of light themes are kept; those of dark high-contrast themes, made
// for a dark ground, turn black.
TEST(ReadableTextTest, OnlyColoursThatVanishOnWhiteAreReplaced) {
  struct Case {
    const char* theme;
    ColourRef button_text;
    ColourRef drawn;
  };
  const Case cases[] = {
      {"default", Rgb(0, 0, 0), Rgb(0, 0, 0)},
      {"dark blue text", Rgb(0, 0, 128), Rgb(0, 0, 128)},
      {"mid grey text", Rgb(118, 118, 118), Rgb(118, 118, 118)},
      {"dark red text", Rgb(160, 0, 0), Rgb(160, 0, 0)},
      {"high contrast black: white", Rgb(255, 255, 255), Rgb(0, 0, 0)},
      {"high contrast #1: yellow", Rgb(255, 255, 0), Rgb(0, 0, 0)},
      {"high contrast #2: green", Rgb(0, 255, 0), Rgb(0, 0, 0)},
      {"dusk: pale blue", Rgb(184, 234, 255), Rgb(0, 0, 0)},
      {"light grey", Rgb(200, 200, 200), Rgb(0, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadableOnWhite(c.button_text), c.drawn) << c.theme;
  }
}

}  // namespace
}  // namespace platform::win32
