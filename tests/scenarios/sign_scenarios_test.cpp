// The user's scenarios with the sign, written once and run on every desktop through that
// desktop's driver: where the sign comes up and what it shows, dragging it, the labels that
// take the mouse, the bounce, saving its place, clicks, the error box, and a pointer taken away
// in the middle of a drag.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "assets/sign_assets.h"
#include "platform/picture/gif_decoder.h"
#include "tests/scenarios/desktop_driver.h"

namespace scenarios {
namespace {

using namespace std::chrono_literals;

// The sign at the usual scale (96 DPI, 15 twips to the pixel), in pixels.
constexpr int kSignSize = 284;
constexpr int kCreatedX = 433;  // 6495 twips
constexpr int kCreatedY = 265;  // 3975 twips
// The labels' boxes, from the sign's top-left corner.
constexpr Rect kDateLabel{56, 104, 217, 41};
constexpr Rect kTimeLabel{56, 152, 217, 97};
// A point of the uncovered picture, clear of both labels.
constexpr int kPictureX = 20;
constexpr int kPictureY = 20;

Rect SignAt(int x, int y) { return {x, y, kSignSize, kSignSize}; }

// What a save of the place x, y writes: whole twips, each line ended by CR LF.
std::string SavedPlace(int x, int y) {
  return std::to_string(x * 15) + "\r\n" + std::to_string(y * 15) + "\r\n";
}

bool Inside(const Rect& box, int x, int y) {
  return x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
}

// The dark (text) pixels of `box`, a box of the sign standing at `sign`.
int DarkIn(const harness::Screenshot& shot, const Rect& sign, const Rect& box) {
  return shot.CountDark(sign.x + box.x, sign.y + box.y, box.w, box.h);
}

// The dark pixels on the edges of `box`: a text that its box cuts off runs up to them.
int DarkOnEdges(const harness::Screenshot& shot, const Rect& sign, const Rect& box) {
  const int x = sign.x + box.x;
  const int y = sign.y + box.y;
  return shot.CountDark(x, y, box.w, 1) + shot.CountDark(x, y + box.h - 1, box.w, 1) +
         shot.CountDark(x, y + 1, 1, box.h - 2) +
         shot.CountDark(x + box.w - 1, y + 1, 1, box.h - 2);
}

// The pixels of the sign outside both labels' boxes that are not the picture's own colour there:
// the labels have no ground of their own, and the picture stands 1:1 from the sign's corner.
int PictureMismatches(const harness::Screenshot& shot, const Rect& sign) {
  const platform::picture::RgbImage picture = platform::picture::DecodeGif(assets::SignPicture());
  if (picture.width < kSignSize || picture.height < kSignSize) return kSignSize * kSignSize;
  int mismatches = 0;
  for (int y = 0; y < kSignSize; ++y) {
    for (int x = 0; x < kSignSize; ++x) {
      if (Inside(kDateLabel, x, y) || Inside(kTimeLabel, x, y)) continue;
      const std::uint8_t* rgb = &picture.pixels[(y * picture.width + x) * 3];
      mismatches += shot.At(sign.x + x, sign.y + y) == harness::Rgb{rgb[0], rgb[1], rgb[2]} ? 0 : 1;
    }
  }
  return mismatches;
}

// The pixels of the sign, outside `left_out`, that differ between two shots.
int Differing(const harness::Screenshot& before, const harness::Screenshot& after, const Rect& sign,
              const Rect& left_out) {
  int differing = 0;
  for (int y = 0; y < kSignSize; ++y) {
    for (int x = 0; x < kSignSize; ++x) {
      if (Inside(left_out, x, y)) continue;
      differing += before.At(sign.x + x, sign.y + y) == after.At(sign.x + x, sign.y + y) ? 0 : 1;
    }
  }
  return differing;
}

// The columns of `box` that hold text in `before` and are the same pixel for pixel in `after`.
int SameInkedColumns(const harness::Screenshot& before, const harness::Screenshot& after,
                     const Rect& sign, const Rect& box) {
  int same = 0;
  for (int x = sign.x + box.x; x < sign.x + box.x + box.w; ++x) {
    bool inked = false;
    bool equal = true;
    for (int y = sign.y + box.y; y < sign.y + box.y + box.h; ++y) {
      inked = inked || before.At(x, y).Dark();
      equal = equal && before.At(x, y) == after.At(x, y);
    }
    same += inked && equal ? 1 : 0;
  }
  return same;
}

class SignScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = MakeDesktopDriver();
    ASSERT_EQ(driver_->SignSize(), kSignSize) << "the scenarios are written for the usual scale";
  }

  void TearDown() override {
    if (driver_ && HasFailure()) driver_->KeepEvidence();
  }

  // Starts the program and waits until the sign stands at x, y; a fatal failure when it does
  // not, which the test passes on with ASSERT_NO_FATAL_FAILURE.
  void StartAt(int x, int y, const std::optional<std::string>& setting_dat = std::nullopt) {
    ASSERT_TRUE(driver_->Start(setting_dat)) << driver_->Log();
    ASSERT_EQ(driver_->WaitForSignAt(x, y), SignAt(x, y)) << driver_->Log();
  }

  // Grabs the sign standing at x, y by its picture, moves the pointer by dx, dy as a hand does,
  // and lets go.
  void DragBy(Button button, int x, int y, int dx, int dy) {
    const int grab_x = x + kPictureX;
    const int grab_y = y + kPictureY;
    driver_->MovePointer(grab_x, grab_y);
    driver_->Press(button);
    driver_->MoveInSteps(grab_x, grab_y, grab_x + dx, grab_y + dy, 5);
    driver_->Release(button);
  }

  // Double-clicks the picture of the sign standing at x, y.
  void DoubleClickPicture(int x, int y) {
    driver_->MovePointer(x + kPictureX, y + kPictureY);
    driver_->DoubleClick(Button::kLeft);
  }

  std::unique_ptr<DesktopDriver> driver_;
};

// Coming up: at the created place, or where the setting file says; the picture whole, and both
// labels showing their whole text.
struct Arrival {
  const char* name;
  std::optional<std::string> setting_dat;
  int x;
  int y;

  friend std::ostream& operator<<(std::ostream& out, const Arrival& arrival) {
    return out << arrival.name;
  }
};

class ComingUpTest : public SignScenarioTest, public ::testing::WithParamInterface<Arrival> {};

TEST_P(ComingUpTest, TheSignStandsInPlaceWithItsPictureAndBothLabelsWhole) {
  const Arrival& arrival = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartAt(arrival.x, arrival.y, arrival.setting_dat));
  const Rect sign = SignAt(arrival.x, arrival.y);
  const harness::Screenshot shot = driver_->Shot();
  EXPECT_EQ(PictureMismatches(shot, sign), 0) << "pixels of the picture not shown as they are";
  struct Label {
    const char* name;
    Rect box;
    int least_dark;
  };
  for (const Label& label : {Label{"date", kDateLabel, 100}, Label{"time", kTimeLabel, 300}}) {
    EXPECT_GT(DarkIn(shot, sign, label.box), label.least_dark) << "no " << label.name;
    EXPECT_EQ(DarkOnEdges(shot, sign, label.box), 0) << "the " << label.name << " is cut off";
  }
  EXPECT_EQ(driver_->SettingFile(), arrival.setting_dat) << "a start alone saves nothing";
}

INSTANTIATE_TEST_SUITE_P(CreatedAndRestored, ComingUpTest,
                         ::testing::Values(Arrival{"Created", std::nullopt, kCreatedX, kCreatedY},
                                           // 3000 and 4500 twips
                                           Arrival{"Restored", "3000\r\n4500\r\n", 200, 300}),
                         [](const ::testing::TestParamInfo<Arrival>& info) {
                           return std::string(info.param.name);
                         });

// Dragging with the left and the right button: the grabbed point of the picture stays under the
// pointer all the way, and the sign stays where the button is let go.
TEST_F(SignScenarioTest, LeftAndRightButtonsDragTheSignWithTheGrabbedPointUnderThePointer) {
  struct Drag {
    const char* name;
    Button button;
    int dx;
    int dy;
  };
  const Drag drags[] = {{"left", Button::kLeft, 150, 120}, {"right", Button::kRight, -200, -90}};
  ASSERT_NO_FATAL_FAILURE(StartAt(kCreatedX, kCreatedY));
  int x = kCreatedX;
  int y = kCreatedY;
  for (const Drag& drag : drags) {
    SCOPED_TRACE(drag.name);
    const int grab_x = x + kPictureX;
    const int grab_y = y + kPictureY;
    driver_->MovePointer(grab_x, grab_y);
    driver_->Press(drag.button);
    driver_->MoveInSteps(grab_x, grab_y, grab_x + drag.dx / 2, grab_y + drag.dy / 2, 5);
    EXPECT_EQ(driver_->WaitForSignAt(x + drag.dx / 2, y + drag.dy / 2),
              SignAt(x + drag.dx / 2, y + drag.dy / 2))
        << "half-way";
    driver_->MoveInSteps(grab_x + drag.dx / 2, grab_y + drag.dy / 2, grab_x + drag.dx,
                         grab_y + drag.dy, 5);
    driver_->Release(drag.button);
    x += drag.dx;
    y += drag.dy;
    EXPECT_EQ(driver_->WaitForSignAt(x, y), SignAt(x, y));
  }
}

// Each label takes the mouse events over its own box and does nothing with them: a double-click
// there saves nothing, and a drag from there leaves the sign in place, even where the pointer
// goes over the picture on its way. No press, release or double-click reaches the sign's own
// handlers. (Each drag ends back on its label: a release elsewhere may be followed by a move
// there, which the sign rightly hears.)
TEST_F(SignScenarioTest, APressOrDoubleClickOnALabelDoesNothing) {
  struct Action {
    const char* name;
    Rect label;
    bool drag;  // over the picture and back, with the button held; else a double-click
  };
  const Action actions[] = {
      {"a double-click on the date", kDateLabel, false},
      {"a double-click on the time", kTimeLabel, false},
      {"a drag from the date", kDateLabel, true},
      {"a drag from the time", kTimeLabel, true},
  };
  ASSERT_NO_FATAL_FAILURE(StartAt(kCreatedX, kCreatedY));
  for (const Action& action : actions) {
    SCOPED_TRACE(action.name);
    const int x = kCreatedX + action.label.x + 30;
    const int y = kCreatedY + action.label.y + action.label.h / 2;
    driver_->MovePointer(x, y);
    if (action.drag) {
      driver_->Press(Button::kLeft);
      driver_->MoveInSteps(x, y, kCreatedX + kPictureX, kCreatedY + kPictureY, 5);
      driver_->MoveInSteps(kCreatedX + kPictureX, kCreatedY + kPictureY, x + 60, y, 5);
      driver_->Release(Button::kLeft);
    } else {
      driver_->DoubleClick(Button::kLeft);
    }
  }
  // A move over the picture sets off the bounce: by then the sign has had all the above.
  const int bounces = driver_->CountLog("timer-start 20");
  driver_->MovePointer(kCreatedX + kPictureX + 5, kCreatedY + kPictureY + 5);
  ASSERT_TRUE(driver_->WaitForLog("timer-start 20", bounces + 1)) << driver_->Log();
  EXPECT_EQ(driver_->SignPlace(), SignAt(kCreatedX, kCreatedY));
  EXPECT_EQ(driver_->WaitForExit(0ms), std::nullopt) << driver_->Log();
  EXPECT_EQ(driver_->SettingFile(), std::nullopt);
  for (const char* line : {"form-mouse-down", "form-mouse-up", "form-dblclick"}) {
    EXPECT_EQ(driver_->CountLog(line), 0) << line << " from a label's event:\n" << driver_->Log();
  }
}

// A move over the picture sends the labels flying out of the sign; 402 ticks of 20 ms later they
// are home again. Everything but the time is then as before, pixel for pixel: the picture, the
// date, and the ground the labels flew over. The time has moved on meanwhile, but its colons, and
// its digits that did not change, stand where they stood, pixel for pixel.
TEST_F(SignScenarioTest, TheLabelsFlyOutAndComeBackHomePixelForPixel) {
  ASSERT_NO_FATAL_FAILURE(StartAt(kCreatedX, kCreatedY));
  const Rect sign = SignAt(kCreatedX, kCreatedY);
  const harness::Screenshot before = driver_->Shot();
  const Rect both_labels{kDateLabel.x, kDateLabel.y, kDateLabel.w,
                         kTimeLabel.y + kTimeLabel.h - kDateLabel.y};
  ASSERT_GT(DarkIn(before, sign, both_labels), 400) << "the labels should show text at rest";

  const int bounces = driver_->CountLog("timer-start 20");
  const int ends = driver_->CountLog("timer-stop 20");
  driver_->MovePointer(sign.x + kPictureX, sign.y + kPictureY);
  ASSERT_TRUE(driver_->WaitForLog("timer-start 20", bounces + 1)) << driver_->Log();
  driver_->ParkPointer();
  // Both labels are out of the sign from the 45th tick to the 358th: watched for, not timed,
  // since a loaded machine may tick late.
  bool both_out = false;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!both_out && driver_->CountLog("timer-stop 20") == ends &&
         std::chrono::steady_clock::now() < deadline) {
    both_out = DarkIn(driver_->Shot(), sign, both_labels) == 0;
  }
  EXPECT_TRUE(both_out) << "the labels never left the sign together";
  ASSERT_TRUE(driver_->WaitForLog("timer-stop 20", ends + 1)) << "the bounce never ended:\n"
                                                              << driver_->Log();
  const harness::Screenshot after = driver_->Shot();
  EXPECT_EQ(Differing(before, after, sign, kTimeLabel), 0)
      << "outside the time's box, the sign is not as it was";
  EXPECT_GT(SameInkedColumns(before, after, sign, kTimeLabel), 0)
      << "no column of the time's text is back where it was";
}

// A double-click on the picture saves the place in whole twips and ends the program with status
// 0; the next start comes up there.
TEST_F(SignScenarioTest, ADoubleClickSavesTheExactPlaceAndARestartComesBackThere) {
  ASSERT_NO_FATAL_FAILURE(StartAt(kCreatedX, kCreatedY));
  DragBy(Button::kLeft, kCreatedX, kCreatedY, 100, 50);
  ASSERT_EQ(driver_->WaitForSignAt(533, 315), SignAt(533, 315));
  EXPECT_EQ(driver_->SettingFile(), std::nullopt) << "a drag alone saves nothing";
  DoubleClickPicture(533, 315);
  ASSERT_EQ(driver_->WaitForExit(kPatience), std::optional<int>(0)) << driver_->Log();
  EXPECT_EQ(driver_->SettingFile(), std::optional<std::string>("7995\r\n4725\r\n"));

  ASSERT_NO_FATAL_FAILURE(StartAt(533, 315));
}

// Two clicks farther apart than the desktop's double-click time are two clicks: the sign hears
// both presses and releases, and no double-click, so it neither saves nor ends.
TEST_F(SignScenarioTest, TwoSlowClicksAreTwoClicks) {
  ASSERT_NO_FATAL_FAILURE(StartAt(kCreatedX, kCreatedY));
  driver_->MovePointer(kCreatedX + kPictureX, kCreatedY + kPictureY);
  driver_->Click(Button::kLeft);
  // Well apart even where a loaded machine sends the second click early.
  std::this_thread::sleep_for(driver_->DoubleClickTime() * 2 + 1s);
  driver_->Click(Button::kLeft);
  ASSERT_TRUE(driver_->WaitForLog("form-mouse-down 1", 2)) << "not both presses:\n"
                                                           << driver_->Log();
  ASSERT_TRUE(driver_->WaitForLog("form-mouse-up 1", 2)) << "not both releases:\n"
                                                         << driver_->Log();
  EXPECT_EQ(driver_->CountLog("form-dblclick"), 0) << driver_->Log();
  EXPECT_EQ(driver_->WaitForExit(0ms), std::nullopt) << driver_->Log();
  EXPECT_EQ(driver_->SettingFile(), std::nullopt);
}

// A save that cannot be written (a folder where the setting file should be) shows the
// runtime-error box; the program waits for it, and once its OK is pressed ends with status 1.
TEST_F(SignScenarioTest, ASaveThatCannotBeWrittenShowsTheErrorBoxAndEndsWithStatusOne) {
  std::filesystem::create_directory(driver_->Folder() / "setting.dat");
  ASSERT_NO_FATAL_FAILURE(StartAt(kCreatedX, kCreatedY));
  // Near the corner, out of the way of the box, which a desktop may put in the screen's middle,
  // and below a top bar, which a window manager may keep windows out of.
  DragBy(Button::kLeft, kCreatedX, kCreatedY, 10 - kCreatedX, 60 - kCreatedY);
  ASSERT_EQ(driver_->WaitForSignAt(10, 60), SignAt(10, 60));
  DoubleClickPicture(10, 60);
  ASSERT_TRUE(driver_->WaitForMessageBox()) << driver_->Log();
  EXPECT_EQ(driver_->WaitForExit(1s), std::nullopt) << "the box does not wait for the user";
  driver_->DismissMessageBox();
  EXPECT_EQ(driver_->WaitForExit(kPatience), std::optional<int>(1)) << driver_->Log();
  EXPECT_TRUE(std::filesystem::is_directory(driver_->Folder() / "setting.dat"));
}

// The pointer taken away in the middle of a drag (a screen lock, another program's grab, a
// system dialog) ends the drag: once it is back, moves over the sign, with the button still held
// and after its release, leave the sign where it stands. The sign still answers: a new drag takes
// it from there, and a double-click saves that place.
TEST_F(SignScenarioTest, APointerTakenAwayMidDragEndsTheDrag) {
  ASSERT_NO_FATAL_FAILURE(StartAt(kCreatedX, kCreatedY));
  int x = kCreatedX;
  int y = kCreatedY;
  driver_->MovePointer(x + kPictureX, y + kPictureY);
  driver_->Press(Button::kLeft);
  driver_->MoveInSteps(x + kPictureX, y + kPictureY, x + kPictureX + 30, y + kPictureY + 30, 3);
  x += 30;
  y += 30;
  ASSERT_EQ(driver_->WaitForSignAt(x, y), SignAt(x, y));
  if (!driver_->TakePointerAway()) {
    driver_->Release(Button::kLeft);
    GTEST_SKIP() << driver_->Name() << " cannot be made to take the pointer away";
  }
  driver_->GiveBackPointer();

  const int held_x = x + kPictureX + 40;
  const int held_y = y + kPictureY + 30;
  driver_->MoveInSteps(x + kPictureX, y + kPictureY, held_x, held_y, 3);
  driver_->Release(Button::kLeft);
  driver_->MoveInSteps(held_x, held_y, held_x + 30, held_y + 20, 3);

  // The moves above reach the sign before this drag's: had any of them moved it, this one would
  // end elsewhere.
  DragBy(Button::kLeft, x, y, 100, 70);
  x += 100;
  y += 70;
  ASSERT_EQ(driver_->WaitForSignAt(x, y), SignAt(x, y)) << "moves after the drag ended moved it";
  DoubleClickPicture(x, y);
  ASSERT_EQ(driver_->WaitForExit(kPatience), std::optional<int>(0)) << driver_->Log();
  EXPECT_EQ(driver_->SettingFile(), std::optional<std::string>(SavedPlace(x, y)));
}

}  // namespace
}  // namespace scenarios
