// The whole time and the whole date with its weekday show in their labels in every locale:
// a text that the label's own size would cut off is drawn smaller, and one that fits keeps the
// label's own size. Measured in the labels' faces on a real (virtual) display.
// GoogleTest comes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>

#include "platform/clock/clock.h"
#include "platform/fltk/label_styles.h"
#include "platform/fltk/text_painter.h"
#include "platform/fonts/font_faces.h"
#include "platform/forms/display_scale.h"
#include "platform/forms/label.h"
#include "platform/view/form_pixels.h"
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
  TextPainter painter{faces};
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
  TextPainter& painter_ = shared_->painter;
  const DisplayScale scale_;
  LabelStyles styles_{scale_, shared_->faces, painter_};
  const view::FormPixels pixels_{scale_};
  Label date_{layout::kLabelLeft,
              layout::kLabel1Top,
              layout::kLabelWidth,
              layout::kLabel1Height,
              {u"Impact", layout::kLabel1Points},
              u""};
  Label time_{layout::kLabelLeft,
              layout::kLabel2Top,
              layout::kLabelWidth,
              layout::kLabel2Height,
              {u"Impact", layout::kLabel2Points},
              u""};
};

SharedDisplay* ClockFaceFit::shared_ = nullptr;

TEST_P(ClockFaceFit, TheWholeTimeAndDateFallInsideTheirBoxes) {
  for (const Instant& instant : kInstants) {
    time_.SetCaption(TimeText(instant.time));
    date_.SetCaption(DateText(instant.date) + u" " +
                     Text(sign::WeekdayNames[Weekday(instant.date) - 1]));
    for (Label* label : {&date_, &time_}) {
      const view::PixelRect box = pixels_.LabelBox(*label, label->Top());
      const int pixels = styles_.Pixels(*label, box);
      const view::PixelRect taken =
          painter_.Measure(label->Caption(), styles_.Face(*label), pixels, box.w, LongWords::kKeep);
      const std::string what = ToUtf8(label->Caption()) + " at " + std::to_string(pixels) +
                               " pixels takes " + std::to_string(taken.w) + "x" +
                               std::to_string(taken.h) + " of " + std::to_string(box.w) + "x" +
                               std::to_string(box.h);
      EXPECT_LE(taken.w, box.w) << what;
      EXPECT_LE(taken.h, box.h) << what;
      if (GetParam().fits_at_own_size) {
        EXPECT_EQ(pixels, styles_.OwnPixels(*label)) << what;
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
