// The form's mirror against a recording surface: what every desktop view is asked to do when
// the form moves, shows, ticks, is clicked and changes its labels.
#include "platform/view/form_mirror.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "tests/unit/test_system.h"

namespace platform::view {
namespace {

constexpr std::int64_t kMs = 1'000'000;

class FakeSteadyClock : public SteadyClock {
 public:
  std::int64_t NowNanoseconds() override { return now; }
  std::int64_t now = 1'000 * kMs;
};

class FakeWallClock : public WallClock {
 public:
  std::int64_t NowNanoseconds() override { return now; }
  std::int64_t now = 1'700'000'000'000'000'000;
};

// Records what the mirror asks of the view; its text is 10 pixels a character, one line high.
class RecordingSurface : public DesktopSurface {
 public:
  void ShowWindow(const PixelRect& place, const WindowLook&) override { shown.push_back(place); }
  void MoveWindow(const PixelRect& place) override { moves.push_back(place); }
  void PaintWanted() override { ++paints_wanted; }
  void HandlersEnded() override { ++handlers_ended; }
  void ArmTimer(int slot, std::int64_t due_ns) override { armed.at(slot) = due_ns; }
  void DisarmTimer(int slot) override { armed.at(slot).reset(); }
  std::vector<PixelRect> UsableAreas() override { return screens; }
  DoubleClickRule ReadDoubleClickRule() override { return rule; }
  PixelSize MeasureLabel(const Label&, std::u16string_view text, int pixels, int) override {
    return PixelSize{static_cast<int>(text.size()) * 10, pixels};
  }
  std::optional<std::vector<PixelRect>> ChangedInk(const LabelText&) override { return ink; }

  std::vector<PixelRect> shown;
  std::vector<PixelRect> moves;
  int paints_wanted = 0;
  int handlers_ended = 0;
  std::vector<std::optional<std::int64_t>> armed = std::vector<std::optional<std::int64_t>>(3);
  std::vector<PixelRect> screens;
  DoubleClickRule rule;
  std::optional<std::vector<PixelRect>> ink;
};

// The sign's window and labels, with the handlers recording what reaches them.
class SignForm : public Form {
 public:
  SignForm() {
    SetCaption(u"Sign");
    SetLeft(6495);
    SetTop(3975);
    SetSize(4260, 4260);
    AddLabel(date);
    AddLabel(time);
    AddTimer(clock);
    AddTimer(bounce);
  }
  void Form_DblClick() override { heard.push_back("dblclick"); }
  void Form_MouseDown(int button, int, float x, float y) override {
    heard.push_back("down " + std::to_string(button));
    at = {x, y};
  }
  void Form_MouseUp(int button, int, float, float) override {
    heard.push_back("up " + std::to_string(button));
  }
  void Form_MouseMove(int, int, float x, float y) override {
    heard.push_back("move");
    at = {x, y};
  }

  Label date{840, 1560, 3255, 615, {u"Impact", 24}, u"12/13/2026 Sun"};
  Label time{840, 2280, 3255, 1455, {u"Impact", 44.25}, u"11:11:58"};
  Timer clock{1000, true, [this] { ++clock_ticks; }};
  Timer bounce{20, false, [this] { ++bounce_ticks; }};
  int clock_ticks = 0;
  int bounce_ticks = 0;
  std::vector<std::string> heard;
  FormPoint at;
};

class FormMirrorTest : public ::testing::Test {
 protected:
  explicit FormMirrorTest(Scales scales = Scales::Uniform(96))
      : mirror_(form_, surface_, log_, scales, wall_clock_, steady_clock_) {
    mirror_.Start();
  }

  SignForm form_;
  RecordingSurface surface_;
  PaintLog log_;
  FakeWallClock wall_clock_;
  FakeSteadyClock steady_clock_;
  FormMirror mirror_;
};

TEST_F(FormMirrorTest, TheFirstShowingWaitsForTheFormToReachItsPlace) {
  mirror_.HoldShow();
  mirror_.Run([this] {
    form_.Show();
    form_.SetLeft(7995);
    form_.SetTop(4725);
  });
  EXPECT_TRUE(surface_.shown.empty());
  mirror_.ReleaseShow();
  EXPECT_EQ(surface_.shown, (std::vector<PixelRect>{{533, 315, 284, 284}}));
  EXPECT_TRUE(surface_.moves.empty()) << "the window shows where it belongs, not moved there";
}

TEST_F(FormMirrorTest, ASlowStartShowsTheWindowWhereTheFormStandsWhenTheHoldRunsOut) {
  mirror_.HoldShow();
  mirror_.Run([this] { form_.Show(); });
  const int hold = mirror_.TimerSlotCount() - 1;
  ASSERT_TRUE(surface_.armed.at(hold).has_value());
  steady_clock_.now = *surface_.armed[hold];
  mirror_.TimerFired(hold);
  EXPECT_EQ(surface_.shown, (std::vector<PixelRect>{{433, 265, 284, 284}}));
  mirror_.Run([this] { form_.SetLeft(7995); });
  EXPECT_EQ(surface_.moves.size(), 1u);
}

TEST_F(FormMirrorTest, AHandlersMovesReachTheWindowAsOneMoveWhenTheOutermostHandlerEnds) {
  form_.Show();
  mirror_.Run([this] {
    form_.SetTop(4000);
    mirror_.Run([this] { form_.SetLeft(6510); });
    EXPECT_TRUE(surface_.moves.empty()) << "moved before the outer handler ended";
    form_.SetLeft(6525);
  });
  EXPECT_EQ(surface_.moves, (std::vector<PixelRect>{{435, 267, 284, 284}}));
  EXPECT_EQ(surface_.handlers_ended, 1);
  // A yield inside a handler makes the waiting move first.
  mirror_.Run([this] {
    form_.SetLeft(7500);
    mirror_.ApplyPendingMove();
    EXPECT_EQ(surface_.moves.size(), 2u);
  });
  EXPECT_EQ(surface_.moves.size(), 2u);
}

TEST_F(FormMirrorTest, ATimerTicksAtItsTimeAndATimerMessageThatComesEarlyIsNoTick) {
  ASSERT_TRUE(surface_.armed.at(0).has_value()) << "the running clock is armed at the start";
  EXPECT_FALSE(surface_.armed.at(1).has_value()) << "the stopped bounce is not";
  const std::int64_t due = *surface_.armed[0];

  // A message that was already waiting when the slot was armed anew comes long before its time.
  steady_clock_.now = due - 300 * kMs;
  mirror_.TimerFired(0);
  EXPECT_EQ(form_.clock_ticks, 0);
  EXPECT_EQ(surface_.armed[0], due) << "the slot stays armed for its own time";

  steady_clock_.now = due;
  mirror_.TimerFired(0);
  EXPECT_EQ(form_.clock_ticks, 1);
  ASSERT_TRUE(surface_.armed[0].has_value());
  EXPECT_GT(*surface_.armed[0], due) << "the next tick is armed";

  // A view whose timer messages wait behind input runs what is due itself.
  form_.bounce.Start();
  ASSERT_TRUE(surface_.armed.at(1).has_value());
  steady_clock_.now = *surface_.armed[1];
  EXPECT_EQ(mirror_.NextDue(), steady_clock_.now);
  mirror_.RunDueTimers();
  EXPECT_EQ(form_.bounce_ticks, 1);
  // A stopped timer's waiting tick is dropped.
  form_.bounce.Stop();
  EXPECT_FALSE(surface_.armed[1].has_value());
}

TEST(FormMirrorLog, EachTimerChangeIsLoggedOnceAndTheStartLogsOnlyTheTimersThatTick) {
  ::testing::internal::CaptureStderr();
  {
    SignForm form;
    RecordingSurface surface;
    orvanta_test::SetEnvironment("ORVANTA_PAINT_LOG", "1");
    PaintLog log;
    orvanta_test::SetEnvironment("ORVANTA_PAINT_LOG", "");
    FakeWallClock wall_clock;
    FakeSteadyClock steady_clock;
    FormMirror mirror(form, surface, log, Scales::Uniform(96), wall_clock, steady_clock);
    mirror.Start();
    form.bounce.Start();
    form.bounce.Start();
    form.bounce.Stop();
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  std::vector<std::string> kinds;
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find('\n', at);
    const std::string line = log.substr(at, end - at);
    kinds.push_back(line.substr(0, line.rfind(' ')));
    at = end + 1;
  }
  EXPECT_EQ(kinds,
            (std::vector<std::string>{"timer-start 1000", "timer-start 20", "timer-stop 20"}))
      << log;
}

TEST_F(FormMirrorTest, PressesOnALabelNeverReachTheFormAndTheDesktopsRuleMakesADoubleClick) {
  form_.Show();
  surface_.rule = DoubleClickRule{400, 4};
  // The window stands at 433,265; the date label's box is 56..273 x 104..145 in it.
  const int picture_x = 433 + 20;
  const int picture_y = 265 + 20;
  const int label_x = 433 + 100;
  const int label_y = 265 + 120;
  struct Step {
    int x;
    int y;
    std::uint32_t time;
  };
  // A press and release on a label, then two presses on the picture 500 ms apart (two clicks),
  // then two 300 ms apart and 3 pixels apart (a double-click).
  for (const Step& step :
       {Step{label_x, label_y, 0}, Step{picture_x, picture_y, 1000},
        Step{picture_x, picture_y, 1500}, Step{picture_x + 3, picture_y, 1800}}) {
    mirror_.Press(kLeftButton, step.x, step.y, step.time, 0);
    mirror_.Release(kLeftButton, step.x, step.y, 0);
  }
  EXPECT_EQ(form_.heard,
            (std::vector<std::string>{"down 1", "up 1", "down 1", "up 1", "dblclick", "up 1"}));
}

TEST_F(FormMirrorTest, APointerTakenAwayOrReleasedElsewhereEndsWhatThePressStarted) {
  form_.Show();
  mirror_.Press(kRightButton, 453, 285, 0, 0);
  mirror_.CaptureLost();
  mirror_.CaptureLost();
  EXPECT_EQ(form_.heard, (std::vector<std::string>{"down 2", "up 2"}));
  EXPECT_EQ(mirror_.HeldButtons(), 0);

  form_.heard.clear();
  mirror_.Press(kLeftButton, 453, 285, 5000, 0);
  mirror_.SeeHeldButtons(kLeftButton);  // still held: nothing lost
  mirror_.SeeHeldButtons(0);            // up, and this window never heard the release
  EXPECT_EQ(form_.heard, (std::vector<std::string>{"down 1", "up 1"}));
}

TEST_F(FormMirrorTest, AScreenChangeThatLeavesTheSignOutOfReachBringsItBack) {
  form_.Show();
  surface_.screens = {PixelRect{0, 0, 1024, 768}};
  form_.SetLeft(-100000);
  mirror_.ScreensChanged();
  EXPECT_EQ(form_.Left(), 6495);
  EXPECT_EQ(surface_.moves.back(), (PixelRect{433, 265, 284, 284}));
}

TEST_F(FormMirrorTest, TheDamageOfALabelIsItsBoxesOrOnlyTheGlyphsThatChanged) {
  form_.Show();
  struct Case {
    const char* what;
    std::optional<std::vector<PixelRect>> ink;  // what the view tells of the changed glyphs
    bool move;
    std::vector<PixelRect> expected;
  };
  const Case cases[] = {
      {"a move: the old box and the new, which meet", std::nullopt, true, {{56, 101, 217, 44}}},
      {"new text the view cannot compare: the whole box",
       std::nullopt,
       false,
       {{56, 104, 217, 41}}},
      {"new text with two glyphs changed, one beyond the box",
       std::vector<PixelRect>{{100, 110, 10, 20}, {260, 110, 40, 20}},
       false,
       {{100, 110, 10, 20}, {260, 110, 13, 20}}},
  };
  for (const Case& c : cases) {
    surface_.ink = c.ink;
    form_.date.SetTop(1560);
    (void)mirror_.TakeDamage();
    if (c.move) {
      form_.date.SetTop(1515);
    } else {
      form_.date.SetCaption(form_.date.Caption() + u"!");
      form_.date.SetCaption(form_.date.Caption() + u"?");  // twice before a paint: named once
    }
    std::vector<PixelRect> damage = mirror_.TakeDamage();
    EXPECT_EQ(damage, c.expected) << c.what;
    EXPECT_TRUE(mirror_.TakeDamage().empty()) << c.what;
  }
}

// Paints the ground of each area, then each label that reaches into one, clipped to it.
class RecordingCanvas : public Canvas {
 public:
  void PaintGround(const PixelRect& area) override { grounds.push_back(area); }
  void DrawLabel(const LabelText& label, const PixelRect& clip) override {
    drawn.push_back({std::u16string(label.text), label.pixels, clip});
  }
  struct Drawn {
    std::u16string text;
    int pixels;
    PixelRect clip;
    bool operator==(const Drawn&) const = default;
  };
  std::vector<PixelRect> grounds;
  std::vector<Drawn> drawn;
};

TEST_F(FormMirrorTest, APaintDrawsOnlyTheLabelsThatReachIntoItsAreasAtTheSizeThatFits) {
  form_.Show();
  // 28 characters of 10 pixels do not fit the 217 pixels of the time label at any size here:
  // it is drawn at the smallest size, 7 points (9 pixels).
  form_.time.SetCaption(u"0123456789012345678901234567");
  RecordingCanvas canvas;
  const std::vector<PixelRect> areas{{60, 110, 10, 10}, {60, 160, 10, 10}};
  EXPECT_EQ(mirror_.Paint(canvas, areas, false), 2);
  EXPECT_EQ(canvas.grounds, areas);
  EXPECT_EQ(canvas.drawn,
            (std::vector<RecordingCanvas::Drawn>{{u"12/13/2026 Sun", 32, areas[0]},
                                                 {u"0123456789012345678901234567", 9, areas[1]}}));

  RecordingCanvas corner;
  EXPECT_EQ(mirror_.Paint(corner, {{0, 0, 20, 20}}, false), 0);
  EXPECT_TRUE(corner.drawn.empty());
}

// One monitor of 96 DPI and, to its right, one of 144: positions are the desktop's (96 DPI
// here), the window's size and what lies in it are the window's own DPI.
class MixedDpiMirrorTest : public FormMirrorTest {
 protected:
  MixedDpiMirrorTest() : FormMirrorTest(Scales{96, 144, 144}) {}
};

TEST_F(MixedDpiMirrorTest, TheWindowIsPlacedByTheDesktopsDpiAndSizedByItsOwn) {
  form_.SetLeft(2500 * 15);  // on the 144-DPI monitor
  form_.Show();
  EXPECT_EQ(surface_.shown, (std::vector<PixelRect>{{2500, 265, 426, 426}}));
  // The pointer 30 pixels into the window lies on the date label there (84..410 x 156..218 in
  // the window), though 30 pixels of the desktop's DPI would not reach it in twips.
  mirror_.Press(kLeftButton, 2500 + 90, 265 + 160, 0, 0);
  mirror_.Release(kLeftButton, 2500 + 90, 265 + 160, 0);
  EXPECT_TRUE(form_.heard.empty());
  // Elsewhere the handler hears twips of the desktop's DPI, so a drag moves the window by the
  // pointer's pixels.
  mirror_.Press(kLeftButton, 2500 + 20, 265 + 20, 1000, 0);
  EXPECT_FLOAT_EQ(form_.at.x, 300);
  EXPECT_FLOAT_EQ(form_.at.y, 300);
}

}  // namespace
}  // namespace platform::view
