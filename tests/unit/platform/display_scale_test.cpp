/*
 * Tests DisplayScale's conversions between twips, pixels and font points. They cover the default
 * 96 DPI, a doubled DPI, rounding of half pixels, and how a DPI setting out of range is replaced
 * or clamped.
 */
#include "platform/forms/display_scale.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// At 96 DPI, 1440 / 96 gives 15 twips per pixel, so 6495 / 15 = 433. Fonts are points × 96 / 72,
// so 24 becomes 32 and 44.25 becomes 59.
TEST(DisplayScaleTest, AtTheUsualSettingFifteenTwipsMakeOnePixel) {
  const DisplayScale scale;
  EXPECT_EQ(scale.TwipsPerPixel(), 15);
  EXPECT_EQ(scale.ToPixels(6495), 433);
  EXPECT_EQ(scale.ToPixels(3975), 265);
  EXPECT_EQ(scale.ToPixels(4260), 284);
  EXPECT_EQ(scale.ToTwips(56), 840);
  // The labels' fonts: 24 and 44.25 points are 32 and 59 pixels.
  EXPECT_EQ(scale.FontPixels(24), 32);
  EXPECT_EQ(scale.FontPixels(44.25), 59);
}

// At 192 DPI, 4260 / 7.5 = 568 pixels: twice the 284 at the default.
TEST(DisplayScaleTest, DoubleDpiHalvesTheTwipsPerPixel) {
  const DisplayScale scale(192);
  EXPECT_EQ(scale.TwipsPerPixel(), 7.5);
  EXPECT_EQ(scale.ToPixels(4260), 568);
  EXPECT_EQ(scale.ToPixels(6495), 866);
  EXPECT_EQ(scale.FontPixels(24), 64);
}

// 22.5 / 15 = 1.5 and 37.5 / 15 = 2.5 both give 2, so halves go to the even integer, and the same
// holds for negative values.
TEST(DisplayScaleTest, HalfPixelsRoundToTheEvenNeighbour) {
  const DisplayScale scale;
  EXPECT_EQ(scale.ToPixels(22.5), 2);  // 1.5
  EXPECT_EQ(scale.ToPixels(37.5), 2);  // 2.5
  EXPECT_EQ(scale.ToPixels(-22.5), -2);
}

// Zero or negative means 96. Anything else is clamped into 24..960, including a subnormal positive
// value. At 24 DPI, 60 twips make a pixel and 4260 gives 71; at 960 DPI, 1.5 twips do and it gives
// 2840.
TEST(DisplayScaleTest, ANonPositiveDpiFallsBackToTheDefaultAndAnAbsurdOneIsClamped) {
  const struct {
    double setting;
    double dpi;
    int sign_pixels;  // the sign's 4260 twips
  } cases[] = {
      {0, 96, 284}, {-120, 96, 284},  {1e12, 960, 2840},  {0.001, 24, 71},    {23.9, 24, 71},
      {24, 24, 71}, {960, 960, 2840}, {1e308, 960, 2840}, {4.9e-324, 24, 71},
  };
  for (const auto& c : cases) {
    const DisplayScale scale(c.setting);
    EXPECT_EQ(scale.Dpi(), c.dpi) << c.setting;
    EXPECT_EQ(scale.ToPixels(4260), c.sign_pixels) << c.setting;
  }
}

}  // namespace
}  // namespace platform
