// The Wayland view's rules, free of any compositor: the layer surface's output and margins for a
// place on the desktop, what a closed surface leads to, the buffer's scale, and the double-click
// time from KDE's settings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wayland/double_click_setting.h"
#include "platform/wayland/layer_place.h"
#include "platform/wayland/surface_scale.h"

namespace platform::wayland {
namespace {

// The margins are the corner minus the output's origin. For example, 1500 - 1024 = 476 and 100 -
// (-200) = 300. A corner on no output still gets an output (0 to the left, 1 above or past the
// right edge), with margins that are negative or beyond that output.
TEST(LayerPlaceTest, TheSurfaceGoesOnTheOutputThatHoldsItsCornerWithMarginsFromThatOutput) {
  using view::PixelRect;
  const std::vector<PixelRect> one{{0, 0, 1024, 768}};
  const std::vector<PixelRect> two{{0, 0, 1024, 768}, {1024, -200, 1280, 1024}};
  struct Case {
    const char* what;
    // A reference is enough, because one and two outlive cases.
    const std::vector<PixelRect>& outputs;
    int x;
    int y;
    std::size_t output;
    LayerMargins margins;
  };
  const Case cases[] = {
      {"the usual place", one, 433, 265, 0, {433, 265}},
      {"on the second output", two, 1500, 100, 1, {476, 300}},
      {"above the second output", two, 1100, -300, 1, {76, -100}},
      {"left of every output", two, -100, 10, 0, {-100, 10}},
      {"past the right edge", two, 2400, 0, 1, {1376, 200}},
  };
  for (const Case& c : cases) {
    const std::size_t output = OutputHolding(c.outputs, c.x, c.y);
    EXPECT_EQ(output, c.output) << c.what;
    EXPECT_EQ(MarginsOn(c.outputs[output], c.x, c.y), c.margins) << c.what;
  }
}

TEST(SurfaceClosesTest, AClosedSurfaceIsMadeAgainUnlessItKeepsClosingBeforeItIsShown) {
  struct Case {
    const char* what;
    std::string events;  // c: closed, s: a frame shown
    bool made_again;     // after the last close
  };
  // Closed() answers false only for the third close in a row with no Shown() between them. Shown()
  // starts the count again.
  const Case cases[] = {
      {"once", "c", true},
      {"twice, shown between", "cscscscsc", true},
      {"again before shown", "cc", true},
      {"a third time before shown", "ccc", false},
      {"shown resets the count", "ccscc", true},
  };
  for (const Case& c : cases) {
    SurfaceCloses closes;
    // This starts true, so a case with no 'c' counts as made again. Other characters are ignored.
    bool made_again = true;
    for (const char event : c.events) {
      if (event == 'c') made_again = closes.Closed();
      if (event == 's') closes.Shown();
    }
    EXPECT_EQ(made_again, c.made_again) << c.what;
  }
}

TEST(SurfaceScaleTest, TheBufferFollowsTheFractionalScaleElseTheOutputsWholeScale) {
  struct Case {
    int output_scale;
    std::optional<int> fractional;
    double factor;
    int buffer_scale;
    bool viewport;
    int buffer_pixels;  // for a sign 284 logical pixels wide
  };
  // The fractional scale is in 120ths, so 180 gives 1.5 and 150 gives 1.25. Such a scale keeps the
  // buffer scale at 1 and uses the viewport. An output scale of 0 counts as 1, and a fractional 0
  // falls back to the output scale. Both are capped at 8, for example 100 and 100000 / 120.
  const Case cases[] = {
      {1, std::nullopt, 1, 1, false, 284},    {2, std::nullopt, 2, 2, false, 568},
      {0, std::nullopt, 1, 1, false, 284},    {1, 180, 1.5, 1, true, 426},
      {2, 150, 1.25, 1, true, 355},           {3, 0, 3, 3, false, 852},
      {100, std::nullopt, 8, 8, false, 2272}, {1, 100000, 8, 1, true, 2272},
  };
  for (const Case& c : cases) {
    const SurfaceScale scale(c.output_scale, c.fractional);
    const auto what = ::testing::Message()
                      << "output " << c.output_scale << " fractional " << c.fractional.value_or(-1);
    EXPECT_DOUBLE_EQ(scale.Factor(), c.factor) << what;
    EXPECT_EQ(scale.BufferScale(), c.buffer_scale) << what;
    EXPECT_EQ(scale.UsesViewport(), c.viewport) << what;
    EXPECT_EQ(scale.BufferPixels(284), c.buffer_pixels) << what;
    // The buffer's size must be a whole multiple of its buffer scale.
    EXPECT_EQ(scale.BufferPixels(284) % scale.BufferScale(), 0) << what;
  }
}

TEST(DoubleClickSettingTest, KdeGlobalsGiveTheTimeOnlyFromTheKdeGroup) {
  struct Case {
    std::string_view text;
    std::optional<int> expected;
  };
  // Only a [KDE] group counts. Spaces and CRLF are tolerated. A value that is not a plain positive
  // number yields nothing, and with two groups the last one wins.
  const Case cases[] = {
      {"[KDE]\nDoubleClickInterval=400\n", 400},
      {"[General]\nfont=x\n\n[KDE]\r\n DoubleClickInterval = 650 \r\nSingleClick=false\n", 650},
      {"[General]\nDoubleClickInterval=400\n", std::nullopt},
      {"[KDE]\nDoubleClickInterval=fast\n", std::nullopt},
      {"[KDE]\nDoubleClickInterval=0\n", std::nullopt},
      {"[KDE]\nDoubleClickInterval=400ms\n", std::nullopt},
      {"[KDE]\nDoubleClickInterval=300\n[KDE]\nDoubleClickInterval=900", 900},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(KdeDoubleClickInterval(c.text), c.expected) << c.text;
}

// A fresh Plasma session's kdeglobals names no interval, and KDE's programs then count 400 ms;
// the sign must not take two clicks 450 ms apart for a double-click there.
TEST(DoubleClickSettingTest, KdeWithoutASettingCountsKdesOwnDefault) {
  struct Case {
    std::string_view desktop;
    std::optional<int> kde_interval;
    int expected_ms;
  };
  // The desktop name matches as a whole entry of a colon-separated list, so "ubuntu:KDE" matches
  // and "KDEX" does not. A given interval wins on any desktop, and otherwise the default is 500.
  const Case cases[] = {
      {"KDE", std::nullopt, 400},  {"ubuntu:KDE", std::nullopt, 400},
      {"KDE", 650, 650},           {"sway", std::nullopt, 500},
      {"sway", 650, 650},          {"", std::nullopt, 500},
      {"KDEX", std::nullopt, 500},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoubleClickTimeOn(c.desktop, c.kde_interval), c.expected_ms)
        << "\"" << c.desktop << "\" " << c.kde_interval.value_or(-1);
  }
}

}  // namespace
}  // namespace platform::wayland
