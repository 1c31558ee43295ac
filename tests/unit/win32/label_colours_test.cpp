#include "platform/win32/label_colours.h"

#include <gtest/gtest.h>

namespace platform::win32 {
namespace {

constexpr ColourRef Rgb(unsigned red, unsigned green, unsigned blue) {
  return red | green << 8 | blue << 16;
}

constexpr ColourRef kBlack = Rgb(0, 0, 0);
constexpr ColourRef kWhite = Rgb(255, 255, 255);
constexpr ColourRef kYellow = Rgb(255, 255, 0);

// In high contrast the labels take the system's window text on an opaque box of the window
// colour, whatever the button text is; outside it the button text stays on the sign's ground,
// turned black only where it would vanish on white, as it always was.
TEST(LabelColoursTest, HighContrastTakesTheWindowColoursAndNothingElseChanges) {
  struct Case {
    const char* theme;
    SystemColours system;
    LabelColours drawn;
  };
  const Case cases[] = {
      {"default", {false, kBlack, kBlack, kWhite}, {kBlack, std::nullopt}},
      {"light theme, blue button text",
       {false, Rgb(0, 0, 128), kBlack, kWhite},
       {Rgb(0, 0, 128), std::nullopt}},
      {"dark button text without high contrast",
       {false, kWhite, kWhite, kBlack},
       {kBlack, std::nullopt}},
      {"high contrast black", {true, kWhite, kWhite, kBlack}, {kWhite, kBlack}},
      {"high contrast #1", {true, kYellow, kYellow, kBlack}, {kYellow, kBlack}},
      {"high contrast white", {true, kBlack, kBlack, kWhite}, {kBlack, kWhite}},
      {"high contrast, button and window text differ",
       {true, Rgb(0, 255, 0), kYellow, Rgb(0, 0, 64)},
       {kYellow, Rgb(0, 0, 64)}},
  };
  for (const Case& c : cases) {
    const LabelColours drawn = ColoursForLabels(c.system);
    EXPECT_EQ(drawn.text, c.drawn.text) << c.theme;
    EXPECT_EQ(drawn.box, c.drawn.box) << c.theme;
  }
}

}  // namespace
}  // namespace platform::win32
