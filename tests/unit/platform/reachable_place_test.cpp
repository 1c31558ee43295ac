#include "platform/forms/reachable_place.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/forms/form.h"

namespace platform {
namespace {

constexpr float kSize = 4260;  // 284 px at 15 twips a pixel
constexpr Place kCreated{6495, 3975};

ScreenArea Pixels(int x, int y, int width, int height, float twips_per_pixel = 15) {
  return {x * twips_per_pixel, y * twips_per_pixel, width * twips_per_pixel,
          height * twips_per_pixel, twips_per_pixel};
}

TEST(ReachablePlace, GoesWhereSomePixelShows) {
  struct Case {
    const char* name;
    std::vector<ScreenArea> screens;
    Place wanted;
    Place created;
    Place expected;
  };
  const std::vector<ScreenArea> two = {Pixels(0, 0, 1280, 1024), Pixels(1280, 0, 800, 600)};
  // 300 DPI: 4.8 twips a pixel puts the default place at 1353,828 px, right of a 1280 px screen.
  const std::vector<ScreenArea> dense = {Pixels(0, 0, 1280, 1024, 4.8F)};
  // A panel 28 px high along the top and the secondary screen left of the primary.
  const std::vector<ScreenArea> panel = {Pixels(0, 28, 1920, 1052), Pixels(-1280, 0, 1280, 1024)};
  const Case cases[] = {
      {"a corner on the screen is enough", two, {-4000, -4000}, kCreated, {-4000, -4000}},
      {"on the second screen", two, {25000, 8000}, kCreated, {25000, 8000}},
      {"touching the left edge shows nothing", two, {-4260, 0}, kCreated, kCreated},
      {"one twip over rounds to no pixel", two, {-4259, 0}, kCreated, kCreated},
      {"one column of pixels shows", two, {-4252, 0}, kCreated, {-4252, 0}},
      {"below the smaller screen", two, {25000, 9000}, kCreated, kCreated},
      {"no screen known: nothing to correct", {}, {90000, 90000}, kCreated, {90000, 90000}},
      {"the created place off too: the primary's corner", dense, kCreated, kCreated, {0, 0}},
      {"under the panel only", panel, {3000, -4000}, kCreated, kCreated},
      {"one row below the panel", panel, {3000, -3825}, kCreated, {3000, -3825}},
      {"the primary's usable corner, not the desktop's",
       panel,
       {90000, 0},
       {-90000, 0},
       {0, 28 * 15}},
      {"the secondary screen left of the primary", panel, {-19000, 100}, kCreated, {-19000, 100}},
  };
  for (const Case& c : cases) {
    const Place place = ReachablePlace(c.wanted, c.created, kSize, kSize, c.screens);
    EXPECT_EQ(place.left, c.expected.left) << c.name;
    EXPECT_EQ(place.top, c.expected.top) << c.name;
  }
}

class MoveCounter : public FormObserver {
 public:
  void FormShown(Form&) override {}
  void FormMoved(Form&) override { ++moves; }
  void LabelChanged(Label&, float) override {}
  void TimerChanged(Timer&) override {}
  int moves = 0;
};

// The created place is the one the form had when first shown, not any later one: a sign moved
// to a screen that goes away comes back to where it started.
TEST(KeepFormReachable, MovesTheFormOnlyWhenNoScreenShowsIt) {
  std::vector<ScreenArea> screens = {Pixels(0, 0, 1280, 1024), Pixels(1280, 0, 1280, 1024)};
  Form form;
  MoveCounter observer;
  form.SetLeft(kCreated.left);
  form.SetTop(kCreated.top);
  form.SetSize(kSize, kSize);
  form.Show();
  form.SetLeft(30000);
  form.SetTop(1000);
  form.SetObserver(&observer);

  KeepFormReachable(form, screens);
  EXPECT_EQ(observer.moves, 0) << "still on the second screen";
  EXPECT_EQ(form.Left(), 30000);

  screens.pop_back();
  KeepFormReachable(form, screens);
  EXPECT_EQ(form.Left(), kCreated.left);
  EXPECT_EQ(form.Top(), kCreated.top);
  EXPECT_GT(observer.moves, 0) << "the view must hear of the move";

  screens = {Pixels(0, 0, 400, 300)};
  KeepFormReachable(form, screens);
  EXPECT_EQ(form.Left(), 0);
  EXPECT_EQ(form.Top(), 0);
}

}  // namespace
}  // namespace platform
