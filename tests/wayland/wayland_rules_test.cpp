// The Wayland view's rules, free of any compositor: the layer surface's output and margins for a
// place in twips, the pointer's travel during a drag, the buffer's scale, the double-click time
// from KDE's settings, and which view a session starts.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/wayland/double_click_setting.h"
#include "platform/wayland/layer_place.h"
#include "platform/wayland/surface_scale.h"
#include "sign/form1.h"

namespace platform::wayland {
namespace {

TEST(LayerPlaceTest, TheMarginsPutTheSurfaceAtTheFormsPlaceOnTheOutputThatHoldsIt) {
  const std::vector<LogicalRect> one{{0, 0, 1024, 768}};
  const std::vector<LogicalRect> two{{0, 0, 1024, 768}, {1024, -200, 1280, 1024}};
  struct Case {
    const char* what;
    const std::vector<LogicalRect>& outputs;
    float left;
    float top;
    LayerPlace expected;
  };
  const Case cases[] = {
      {"the usual place", one, 6495, 3975, {0, 433, 265}},
      {"halves round to even", one, 22.5f, 37.5f, {0, 2, 2}},
      {"on the second output", two, 1500 * 15, 100 * 15, {1, 476, 300}},
      {"above the second output", two, 1100 * 15, -300 * 15, {1, 76, -100}},
      {"left of every output", two, -100 * 15, 10 * 15, {0, -100, 10}},
      {"past the right edge", two, 2400 * 15, 0, {1, 1376, 200}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceOnOutputs(c.outputs, c.left, c.top), c.expected) << c.what;
  }
}

TEST(LayerPlaceTest, ScreensAreTheOutputsLogicalAreasInTwips) {
  const std::vector<LogicalRect> outputs{{0, 0, 1024, 768}, {1024, -200, 640, 400}};
  const std::vector<ScreenArea> screens = ScreensOf(outputs);
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[1].left, 1024 * 15);
  EXPECT_EQ(screens[1].top, -200 * 15);
  EXPECT_EQ(screens[1].width, 640 * 15);
  EXPECT_EQ(screens[1].height, 400 * 15);
  EXPECT_EQ(screens[1].twips_per_pixel, 15);
}

// The sign's own drag handlers, fed as the view feeds them: the surface follows the pointer's
// travel exactly, and the grabbed point stays under the pointer, whatever the steps.
TEST(PointerTrackTest, ADragMovesTheFormByThePointersTravelAndKeepsTheGrabbedPoint) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> steps;
    int expected_x;
    int expected_y;
  };
  const Case cases[] = {
      {"one long step", {{150, 120}}, 583, 385},
      {"many small steps back", {{-10, -5}, {-10, -5}, {-10, -5}, {-70, -35}}, 333, 215},
      {"half pixels add up", {{0.5, 0.5}, {0.5, 0.5}, {0.5, -0.5}, {0.5, -0.5}}, 435, 265},
  };
  for (const Case& c : cases) {
    sign::Form1 form;
    PointerTrack pointer;
    const int origin_x = LogicalPixels(form.Left());
    const int origin_y = LogicalPixels(form.Top());
    pointer.SeenOnSurface(origin_x, origin_y, 20, 20);
    const float grab_x = pointer.FormX(form.Left());
    const float grab_y = pointer.FormY(form.Top());
    form.Form_MouseDown(kLeftButton, 0, grab_x, grab_y);
    for (const auto& [dx, dy] : c.steps) {
      pointer.MovedBy(dx, dy);
      form.Form_MouseMove(kLeftButton, 0, pointer.FormX(form.Left()), pointer.FormY(form.Top()));
      EXPECT_FLOAT_EQ(pointer.FormX(form.Left()), grab_x) << c.what;
      EXPECT_FLOAT_EQ(pointer.FormY(form.Top()), grab_y) << c.what;
    }
    form.Form_MouseUp(kLeftButton, 0, 0, 0);
    EXPECT_EQ(LogicalPixels(form.Left()), c.expected_x) << c.what;
    EXPECT_EQ(LogicalPixels(form.Top()), c.expected_y) << c.what;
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
    EXPECT_EQ(scale.BufferPixels(284) % scale.BufferScale(), 0) << what;
  }
}

TEST(DoubleClickSettingTest, KdeGlobalsGiveTheTimeOnlyFromTheKdeGroup) {
  struct Case {
    std::string_view text;
    std::optional<int> expected;
  };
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

}  // namespace
}  // namespace platform::wayland
