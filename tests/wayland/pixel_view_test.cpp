// The Wayland view's drawing into shared memory: the picture redrawn where a label changed must
// come out as it did when the whole sign was drawn, and glyph edges must mix as the rounding says.
#include "platform/wayland/pixel_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform::wayland {
namespace {

// A picture whose every pixel says where it came from: red = column, green = row.
XrgbImage Numbered(int width, int height) {
  picture::RgbImage rgb{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgb.pixels.push_back(static_cast<std::uint8_t>(x));
      rgb.pixels.push_back(static_cast<std::uint8_t>(y));
      rgb.pixels.push_back(7);
    }
  }
  return XrgbImage::From(rgb);
}

std::uint32_t Expected(int source_x, int source_y) {
  return (static_cast<std::uint32_t>(source_x) << 16) |
         (static_cast<std::uint32_t>(source_y) << 8) | 7;
}

TEST(PixelViewTest, ThePictureDrawnInPartsEqualsItDrawnWholeAtEveryScale) {
  constexpr std::uint32_t kUntouched = 0xABCDEF;
  const XrgbImage image = Numbered(10, 8);
  struct Case {
    double factor;
    PixelRect clip;
  };
  const Case cases[] = {
      {1.0, {3, 2, 4, 3}},   {1.0, {-5, -5, 100, 100}}, {2.0, {5, 3, 7, 6}},
      {1.5, {0, 0, 15, 12}}, {1.25, {4, 1, 9, 9}},      {0.5, {0, 0, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "factor " << c.factor << ", clip " << c.clip.x << ","
                                    << c.clip.y << " " << c.clip.w << "x" << c.clip.h);
    std::vector<std::uint32_t> memory(18 * 14, kUntouched);
    const PixelView view(memory.data(), 18, 14);
    view.DrawImage(image, c.factor, c.clip);
    const PixelRect covered{0, 0, static_cast<int>(10 * c.factor), static_cast<int>(8 * c.factor)};
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 18; ++x) {
        const bool drawn = x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y &&
                           y < c.clip.y + c.clip.h && x < covered.w && y < covered.h;
        const std::uint32_t want =
            drawn ? Expected(static_cast<int>(x / c.factor), static_cast<int>(y / c.factor))
                  : kUntouched;
        ASSERT_EQ(memory[static_cast<std::size_t>(y * 18 + x)], want) << "at " << x << "," << y;
      }
    }
  }
}

TEST(PixelViewTest, ThePictureCoversOnlyWhatItReaches) {
  const XrgbImage image = Numbered(10, 8);
  std::vector<std::uint32_t> memory(18 * 14);
  const PixelView view(memory.data(), 18, 14);
  EXPECT_TRUE(view.ImageCovers(image, 1.0, PixelRect{0, 0, 10, 8}));
  EXPECT_FALSE(view.ImageCovers(image, 1.0, PixelRect{5, 5, 6, 2}));
  EXPECT_TRUE(view.ImageCovers(image, 2.0, PixelRect{5, 5, 13, 9}));
  // Beyond the view nothing is drawn, so nothing there needs covering.
  EXPECT_TRUE(view.ImageCovers(image, 2.0, PixelRect{10, 10, 50, 50}));
  EXPECT_FALSE(view.ImageCovers(XrgbImage{}, 1.0, PixelRect{0, 0, 1, 1}));
}

TEST(PixelViewTest, AGlyphsEdgeMixesEachChannelRoundedToTheNearest) {
  const auto mixed = [](unsigned under, unsigned over, unsigned coverage) {
    return (under * (255 - coverage) + over * coverage + 127) / 255;
  };
  for (unsigned coverage = 0; coverage <= 255; ++coverage) {
    for (unsigned under = 0; under <= 255; ++under) {
      for (unsigned over = 0; over <= 255; over += 5) {
        // Each channel has values of its own, so that one channel spilling into the next shows.
        const unsigned under_red = under, under_green = under ^ 0x5A, under_blue = 255 - under;
        const unsigned over_red = over, over_green = 255 - over, over_blue = over ^ 0xA5;
        const std::uint32_t got =
            PixelView::Mix(under_red << 16 | under_green << 8 | under_blue,
                           over_red << 16 | over_green << 8 | over_blue, coverage);
        const std::uint32_t want = mixed(under_red, over_red, coverage) << 16 |
                                   mixed(under_green, over_green, coverage) << 8 |
                                   mixed(under_blue, over_blue, coverage);
        ASSERT_EQ(got, want) << under << " under " << over << " at " << coverage;
      }
    }
  }
}

}  // namespace
}  // namespace platform::wayland
