/*
 * Builds and runs the modal message box with FLTK. IconOf picks an icon from the style.
 * RunMessageBox sizes the window from the measured prompt and from lengths given at 96 DPI,
 * centres it, and adds an icon, a text widget drawn by the TextPainter, and an OK button. It then
 * waits until the window hides and always answers kMsgBoxOk.
 */
#include "platform/fltk/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/app/app.h"

namespace platform::x11 {
namespace {

enum class IconKind { kNone, kStop, kQuestion, kExclamation, kInformation };

IconKind IconOf(int style) {
  // Only the icon bits (mask 0x70) count, so 49 still gives 48, the exclamation mark; 0 or 0x70
  // show no icon.
  switch (style & 0x70) {
    case 16:
      return IconKind::kStop;
    case 32:
      return IconKind::kQuestion;
    case 48:
      return IconKind::kExclamation;
    case 64:
      return IconKind::kInformation;
    default:
      return IconKind::kNone;
  }
}

class IconView : public Fl_Widget {
 public:
  IconView(int x, int y, int size, IconKind kind) : Fl_Widget(x, y, size, size), kind_(kind) {}

  void draw() override {
    const int size = w();
    // The cross's line width is a tenth of the icon, but at least 2 pixels; a 32-pixel icon gets
    // 3.
    const int stroke = std::max(2, size / 10);
    if (kind_ == IconKind::kExclamation) {
      fl_color(fl_rgb_color(250, 200, 30));
      // A yellow triangle with its apex at the top centre; the mark fills it from a sixth of the
      // way down.
      fl_polygon(x() + size / 2, y(), x() + size - 1, y() + size - 1, x(), y() + size - 1);
      Mark("!", FL_BLACK, size * 3 / 5, y() + size / 6);
      return;
    }
    // The stop disc is red; the question and information marks share a blue disc.
    fl_color(kind_ == IconKind::kStop ? fl_rgb_color(210, 35, 35) : fl_rgb_color(30, 90, 200));
    fl_pie(x(), y(), size, size, 0, 360);
    if (kind_ == IconKind::kStop) {
      // A white cross on the red disc.
      const int inset = size * 3 / 10;
      fl_color(FL_WHITE);
      fl_line_style(FL_SOLID | FL_CAP_ROUND, stroke);
      fl_line(x() + inset, y() + inset, x() + size - 1 - inset, y() + size - 1 - inset);
      fl_line(x() + size - 1 - inset, y() + inset, x() + inset, y() + size - 1 - inset);
      // Resets the line width and caps so that widgets drawn after this use FLTK's default line.
      fl_line_style(0);
      return;
    }
    Mark(kind_ == IconKind::kQuestion ? "?" : "i", FL_WHITE, size * 2 / 3, y());
  }

 private:
  void Mark(const char* text, Fl_Color colour, int pixels, int top) {
    fl_color(colour);
    fl_font(FL_HELVETICA_BOLD, pixels);
    // Centres the mark horizontally and in the space from top down to the widget's bottom.
    fl_draw(text, x(), top, w(), y() + h() - top, FL_ALIGN_CENTER);
  }

  IconKind kind_;
};

class TextView : public Fl_Widget {
 public:
  TextView(int x, int y, int w, int h, const Text& text, fonts::FaceId face, int pixels,
           TextPainter& painter)
      : Fl_Widget(x, y, w, h), text_(text), face_(face), pixels_(pixels), painter_(painter) {}

  void draw() override {
    // FLTK draws the dialog into its own back buffer; the text goes there too, within the part
    // of the widget that this paint covers.
    view::PixelRect clip;
    // Intersects the widget with the current clip, so the painter only touches the part being
    // repainted.
    fl_clip_box(x(), y(), w(), h(), clip.x, clip.y, clip.w, clip.h);
    TextCanvas canvas(fl_display, fl_window);
    painter_.Draw(canvas, text_, face_, pixels_, view::PixelRect{x(), y(), w(), h()}, clip,
                  FL_FOREGROUND_COLOR, LongWords::kBreak);
  }

 private:
  // Held by reference: the prompt outlives this widget, which dies with the box before
  // RunMessageBox returns.
  const Text& text_;
  fonts::FaceId face_;
  int pixels_;
  TextPainter& painter_;
};

// OK hides the whole window, which ends the wait loop in RunMessageBox.
void HideWindow(Fl_Widget* widget, void*) { widget->window()->hide(); }
// Escape and the close button run the window's own callback, which hides the window itself.
void HideSelf(Fl_Widget* widget, void*) { widget->hide(); }

}  // namespace

int RunMessageBox(const Text& prompt, int style, const Text& title, const DisplayScale& scale,
                  fonts::FontFaces& faces, TextPainter& painter) {
  // Sizes of the box at 96 DPI, scaled to the display.
  const auto px = [&scale](double pixels_at_96) {
    // For example, at 144 DPI a 14-pixel margin becomes 14 * 144 / 96 = 21 pixels.
    return static_cast<int>(std::lround(pixels_at_96 * scale.Dpi() / DisplayScale::kDefaultDpi));
  };
  const int margin = px(14);
  const int gap = px(12);
  const int button_w = px(88);
  const int button_h = px(26);
  const int text_pixels = scale.FontPixels(9);
  const fonts::FaceId face = faces.InterfaceFace();

  const IconKind kind = IconOf(style);
  // With no icon its size is 0, so the text starts at the margin.
  const int icon_size = kind == IconKind::kNone ? 0 : px(32);
  const view::PixelRect text =
      painter.Measure(prompt, face, text_pixels, px(420), LongWords::kBreak);

  const int content_h = std::max(icon_size, text.h);
  const int text_x = margin + (icon_size > 0 ? icon_size + gap : 0);
  // Wide enough for the text or, failing that, for the button and its margins; an empty prompt at
  // 96 DPI gives 88 + 2 * 14 = 116.
  const int box_w = std::max(text_x + text.w + margin, button_w + 2 * margin);
  const int box_h = margin + content_h + gap + button_h + margin;

  int screen_x = 0, screen_y = 0, screen_w = 0, screen_h = 0;
  // Fl::screen_xywh without a screen number reports the screen under the mouse pointer, which the
  // box is centred on.
  Fl::screen_xywh(screen_x, screen_y, screen_w, screen_h);
  Fl_Double_Window box(screen_x + (screen_w - box_w) / 2, screen_y + (screen_h - box_h) / 2, box_w,
                       box_h);
  const std::string title_utf8 = ToUtf8(title);
  box.copy_label(title_utf8.c_str());
  box.color(FL_WHITE);
  // The window owns its widgets, as FLTK groups do, and deletes them with itself.
  auto* icon = new IconView(margin, margin + (content_h - icon_size) / 2, icon_size, kind);
  // With no icon the widget is 0 pixels square and is also hidden.
  if (kind == IconKind::kNone) icon->hide();
  // The text widget is kept at least 1 pixel each way, even for an empty prompt.
  new TextView(text_x, margin + (content_h - text.h) / 2, std::max(1, text.w), std::max(1, text.h),
               prompt, face, text_pixels, painter);
  auto* ok = new Fl_Return_Button((box_w - button_w) / 2, box_h - margin - button_h, button_w,
                                  button_h, "OK");
  ok->labelsize(text_pixels);
  ok->callback(HideWindow);
  // Closes the window's group so that later widgets are not added to it.
  box.end();
  // Escape and the window manager's close button answer like OK.
  box.callback(HideSelf);
  box.set_modal();
  box.show();
  while (box.shown()) Fl::wait();
  // Whatever closed the box, the answer is OK.
  return kMsgBoxOk;
}

}  // namespace platform::x11
