// The whole time and the whole date with its weekday show in their labels in every locale:
// a text that the label's own size would cut off is drawn smaller, and one that fits keeps the
// label's own size. Measured in the labels' faces on a real (virtual) display.
// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>

#include "platform/clock/clock.h"
#include "platform/fonts/font_faces.h"
#include "platform/forms/display_scale.h"
#include "platform/forms/label.h"
#include "platform/view/desktop_surface.h"
#include "platform/view/form_mirror.h"
#include "platform/view/paint_log.h"
#include "platform/x11/text_painter.h"
#include "sign/clock_face.h"
#include "sign/layout.h"
#include "tests/view/toolkit_display.h"

namespace platform::x11 {
namespace {

namespace layout = sign::layout;

struct Instant {
  TimeOfDay time;
  Date date;
};

// A two-digit hour in the afternoon, where 12-hour forms add their longest marks, and a
// morning hour on a long date.
constexpr Instant kInstants[] = {{{22, 19, 35}, {2026, 12, 12}}, {{9, 5, 7}, {2026, 9, 30}}};

struct LocaleCase {
  const char* locale;
  bool fits_at_own_size;  // nothing may change for it
};

// One display, with its fonts, for all the locales: Xft keeps what it knows of a display after
// the display has closed.
struct SharedDisplay {
  const view_test::ToolkitDisplay display;
  fonts::FontFaces faces;
  X11Text text{faces};
};

// A surface that only measures, as the X11 view does: the mirror asks it when it fits a text.
class MeasuringSurface final : public view::DesktopSurface {
 public:
  explicit MeasuringSurface(X11Text& text) : text_(text) {}
  void ShowWindow(const view::PixelRect&, const view::WindowLook&) override {}
  void MoveWindow(const view::PixelRect&) override {}
  void PaintWanted() override {}
  void ArmTimer(int, std::int64_t) override {}
  void DisarmTimer(int) override {}
  std::vector<view::PixelRect> UsableAreas() override { return {}; }
  view::DoubleClickRule ReadDoubleClickRule() override { return {}; }
  view::PixelSize MeasureLabel(const Label& label, std::u16string_view text, int pixels,
                               int width) override {
    return text_.text.Measure(text, text_.text.LabelFace(label.Font()), pixels, width,
                              fonts::LongWords::kKeep);
  }

 private:
  X11Text& text_;
};

// The sign's two labels, as the mirror sees them.
class LabelsForm : public Form {
 public:
  LabelsForm() {
    AddLabel(date);
    AddLabel(time);
  }
  Label date{layout::kLabelLeft,
             layout::kLabel1Top,
             layout::kLabelWidth,
             layout::kLabel1Height,
             {u"Impact", layout::kLabel1Points},
             u""};
  Label time{layout::kLabelLeft,
             layout::kLabel2Top,
             layout::kLabelWidth,
             layout::kLabel2Height,
             {u"Impact", layout::kLabel2Points},
             u""};
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.locale; }

class ClockFaceFit : public ::testing::TestWithParam<LocaleCase> {
 protected:
  static void SetUpTestSuite() { shared_ = new SharedDisplay; }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(shared_->display.Open());
    ASSERT_NE(std::setlocale(LC_ALL, GetParam().locale), nullptr)
        << GetParam().locale << " is not installed (scripts/setup installs it)";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }

  static SharedDisplay* shared_;
  X11Text& text_ = shared_->text;
  const DisplayScale scale_;
  LabelsForm form_;
  MeasuringSurface surface_{text_};
  view::PaintLog log_;
  view::FormMirror mirror_{form_, surface_, log_, view::Scales::Uniform(scale_.Dpi())};
};

SharedDisplay* ClockFaceFit::shared_ = nullptr;

TEST_P(ClockFaceFit, TheWholeTimeAndDateFallInsideTheirBoxes) {
  for (const Instant& instant : kInstants) {
    form_.time.SetCaption(TimeText(instant.time));
    form_.date.SetCaption(DateText(instant.date) + u" " +
                          Text(sign::WeekdayNames[Weekday(instant.date) - 1]));
    for (const Label* label : {&form_.date, &form_.time}) {
      const view::LabelText shown = mirror_.TextOf(*label);
      const view::PixelRect box = shown.box;
      const int pixels = shown.pixels;
      const view::PixelSize taken = surface_.MeasureLabel(*label, label->Caption(), pixels, box.w);
      const std::string what = ToUtf8(label->Caption()) + " at " + std::to_string(pixels) +
                               " pixels takes " + std::to_string(taken.w) + "x" +
                               std::to_string(taken.h) + " of " + std::to_string(box.w) + "x" +
                               std::to_string(box.h);
      EXPECT_LE(taken.w, box.w) << what;
      EXPECT_LE(taken.h, box.h) << what;
      if (GetParam().fits_at_own_size) {
        EXPECT_EQ(pixels, scale_.FontPixels(label->Font().points)) << what;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Locales, ClockFaceFit,
    ::testing::Values(LocaleCase{"en_US.UTF-8", false}, LocaleCase{"ko_KR.UTF-8", false},
                      LocaleCase{"zh_TW.UTF-8", false}, LocaleCase{"hi_IN.UTF-8", false},
                      LocaleCase{"ar_EG.UTF-8", false}, LocaleCase{"ta_IN.UTF-8", false},
                      LocaleCase{"ja_JP.UTF-8", true}, LocaleCase{"de_DE.UTF-8", true},
                      LocaleCase{"C", true}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) {
      std::string name = info.param.locale;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace platform::x11
