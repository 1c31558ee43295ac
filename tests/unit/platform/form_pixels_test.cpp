#include "platform/view/form_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/forms/form.h"
#include "platform/view/pixel_rect.h"

namespace platform::view {
namespace {

class CountingObserver : public FormObserver {
 public:
  void FormShown(Form&) override {}
  void FormMoved(Form&) override { ++moves; }
  void LabelChanged(Label&, float) override {}
  void TimerChanged(Timer&) override {}
  int moves = 0;
};

class SignLikeForm : public Form {
 public:
  SignLikeForm() {
    SetLeft(6495);
    SetTop(3975);
    SetSize(4260, 4260);
    AddLabel(label);
  }
  Label label{840, 1560, 3255, 615, {u"Impact", 24}, u"Label1"};
};

TEST(FormPixels, PlacesTheWindowAndLabelsAtTheScalesPixels) {
  const struct {
    double dpi;
    PixelRect window;
    PixelRect label_at_home;
    PixelRect label_risen;  // its Top at -8490 twips, as at the height of the bounce
  } cases[] = {
      {96, {433, 265, 284, 284}, {56, 104, 217, 41}, {56, -566, 217, 41}},
      {144, {650, 398, 426, 426}, {84, 156, 326, 62}, {84, -849, 326, 62}},
      // Halves round to the even neighbour: 6495 / 15 = 433, 6495 / 12 = 541.25.
      {120, {541, 331, 355, 355}, {70, 130, 271, 51}, {70, -708, 271, 51}},
  };
  for (const auto& c : cases) {
    const DisplayScale scale(c.dpi);
    const FormPixels pixels(scale);
    SignLikeForm form;
    EXPECT_EQ(pixels.Window(form), c.window) << c.dpi;
    EXPECT_EQ(pixels.LabelBox(form.label, form.label.Top()), c.label_at_home) << c.dpi;
    EXPECT_EQ(pixels.LabelBox(form.label, -8490), c.label_risen) << c.dpi;
  }
}

TEST(FormPixels, AnEmptyFormIsStillAPixelInSize) {
  const DisplayScale scale;
  Form form;
  EXPECT_EQ(FormPixels(scale).Window(form), (PixelRect{0, 0, 1, 1}));
}

TEST(FormPixels, ThePointerIsMeasuredFromWhereTheModelStands) {
  const DisplayScale scale;
  SignLikeForm form;
  form.SetLeft(6500.5F);  // between pixels, as after a drag at another scale
  const FormPoint point = FormPixels(scale).PointerAt(form, 500, 300);
  EXPECT_FLOAT_EQ(point.x, 500 * 15 - 6500.5F);
  EXPECT_FLOAT_EQ(point.y, 300 * 15 - 3975);
}

TEST(FormPixels, OurOwnPlaceKeepsTheExactTwipsAndAnyOtherIsTheDesktops) {
  const DisplayScale scale;
  const FormPixels pixels(scale);
  SignLikeForm form;
  CountingObserver observer;
  form.SetLeft(6497);  // 433.13 pixels: the window stands at 433
  form.SetObserver(&observer);

  EXPECT_FALSE(pixels.SeeReportedPlace(form, 433, 265));
  EXPECT_EQ(form.Left(), 6497);
  EXPECT_EQ(form.Top(), 3975);

  EXPECT_TRUE(pixels.SeeReportedPlace(form, 440, 200));
  EXPECT_EQ(form.Left(), 440 * 15);
  EXPECT_EQ(form.Top(), 200 * 15);
  // The window stands there already: the view is not asked to move it.
  EXPECT_EQ(observer.moves, 0);
  form.SetObserver(nullptr);
}

TEST(FormPixels, ScreensComeInTwipsWithTheirPixelSize) {
  const DisplayScale scale(144);
  const ScreenArea area = FormPixels(scale).Screen(PixelRect{-1920, 0, 1920, 1080});
  EXPECT_EQ(area.left, -19200);
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.width, 19200);
  EXPECT_EQ(area.height, 10800);
  EXPECT_EQ(area.twips_per_pixel, 10);
}

TEST(PixelRect, AreasThatMeetAreMergedSoNothingIsPaintedTwice) {
  std::vector<PixelRect> areas;
  AddWithoutOverlap(areas, {0, 0, 10, 10});
  AddWithoutOverlap(areas, {50, 50, 10, 10});
  EXPECT_EQ(areas.size(), 2u);
  // Meets both: all three become one.
  AddWithoutOverlap(areas, {5, 5, 50, 50});
  EXPECT_EQ(areas, (std::vector<PixelRect>{{0, 0, 60, 60}}));
  // Only touching at an edge is no overlap.
  AddWithoutOverlap(areas, {60, 0, 5, 5});
  EXPECT_EQ(areas.size(), 2u);
}

}  // namespace
}  // namespace platform::view

namespace platform::view {
namespace {

// On a desktop of monitors with different DPIs, places are measured at one DPI for the whole
// desktop (the system's), so a place saved on any monitor comes back to the same pixel at the
// next start, whichever monitor the window's own DPI came from.
TEST(FormPixels, EveryPlaceSavedOnAnyMonitorComesBackToTheSamePixel) {
  struct Layout {
    double system_dpi;
    double monitor_dpis[2];  // the primary, and one right of it
  };
  const Layout layouts[] = {{96, {96, 144}}, {120, {120, 192}}, {144, {144, 96}}};
  for (const Layout& layout : layouts) {
    for (const double window_dpi : layout.monitor_dpis) {
      const FormPixels pixels(DisplayScale(layout.system_dpi), DisplayScale(window_dpi));
      for (const int x : {0, 433, 1919, 1920, 2500, 3839, -57}) {
        for (const int y : {0, 265, 1079, -3}) {
          SignLikeForm shown;
          pixels.SeeReportedPlace(shown, x, y);
          // What a save writes, whole twips, halves to the even neighbour; a restart reads it.
          SignLikeForm restarted;
          restarted.SetLeft(std::nearbyint(shown.Left()));
          restarted.SetTop(std::nearbyint(shown.Top()));
          for (const double next_window_dpi : layout.monitor_dpis) {
            const FormPixels next(DisplayScale(layout.system_dpi), DisplayScale(next_window_dpi));
            const PixelRect window = next.Window(restarted);
            EXPECT_EQ(window.x, x) << layout.system_dpi << " / " << window_dpi << " -> "
                                   << next_window_dpi << " at " << x << "," << y;
            EXPECT_EQ(window.y, y) << layout.system_dpi << " / " << window_dpi << " at " << y;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace platform::view
