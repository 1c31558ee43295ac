// The form's Left and Top against the display's reports of where the window stands: reports of
// our own moves leave the exact twips alone, even when they trail a run of moves; a move made by
// another program is recorded.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/fonts/font_faces.h"
#include "platform/x11/sign_window.h"
#include "tests/view/toolkit_display.h"

namespace platform::x11 {
namespace {

class PlainForm : public Form {
 public:
  PlainForm() {
    SetCaption(u"Plain");
    SetSize(4260, 4260);
  }
};

// Runs the toolkit's loop until `done` holds or a generous time has passed; the display's
// reports come in meanwhile.
bool RunUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    Fl::wait(0.02);
  }
  return true;
}

// Runs the loop until the display has answered everything sent so far, and a little longer.
void Settle() {
  XSync(fl_display, False);
  for (int n = 0; n < 10; ++n) Fl::wait(0.02);
}

TEST(DesktopMovesTest, OwnMovesKeepTheirTwipsAndAnotherProgramsMoveIsRecorded) {
  const view_test::ToolkitDisplay display;
  ASSERT_TRUE(display.Open());
  fonts::FontFaces faces;
  X11Text text(faces);
  view::PaintLog paint_log;
  PlainForm form;
  form.SetLeft(6495.4f);
  form.SetTop(3975.6f);
  SignWindow window(form, DisplayScale::kDefaultDpi, text, paint_log);
  window.Mirror().Start();
  form.Show();
  Settle();
  EXPECT_EQ(form.Left(), 6495.4f);
  EXPECT_EQ(form.Top(), 3975.6f);

  // A run of moves, as a drag makes them: the reports of the earlier ones come after the last
  // one was made, and must not pull the window back.
  for (int step = 1; step <= 10; ++step) form.SetLeft(6495.4f + static_cast<float>(step) * 15.2f);
  Settle();
  EXPECT_EQ(form.Left(), 6495.4f + 10 * 15.2f);
  EXPECT_EQ(form.Top(), 3975.6f);

  Display* other = XOpenDisplay(DisplayString(fl_display));
  ASSERT_NE(other, nullptr);
  XMoveWindow(other, fl_xid(&window), 100, 200);
  XSync(other, False);
  EXPECT_TRUE(RunUntil([&] { return form.Left() == 1500 && form.Top() == 3000; }))
      << form.Left() << ", " << form.Top();
  XCloseDisplay(other);
}

}  // namespace
}  // namespace platform::x11
