/*
 * Shows a modal FLTK dialog for a prompt. The prompt is measured first in the interface face and
 * limited to set.most_width, and the layout for the icon, text and button comes from that size.
 * The window is centred on the screen. The icon is blended once into an RGB buffer. The text is
 * placed and drawn on each paint by the shared painter. The function waits until the window is
 * hidden and then reports OK.
 */
#include "platform/x11/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/view/box_icon.h"
#include "platform/view/message_box_layout.h"
#include "platform/x11/text_canvas.h"

namespace platform::x11 {
namespace {

// Packed as 0xRRGGBB.
constexpr std::uint32_t kGround = 0xFFFFFF;

// The icon's layers laid over the box's white ground, as one picture.
class IconView : public Fl_Widget {
 public:
  IconView(const view::PixelRect& place, view::BoxIcon kind)
      : Fl_Widget(place.x, place.y, place.w, place.h),
        pixels_(static_cast<std::size_t>(place.w) * place.h * 3) {
    for (std::size_t n = 0; n < pixels_.size(); ++n) {
      // n % 3 picks the shift: 0 gives 16 (red), 1 gives 8 (green) and 2 gives 0 (blue). The cast
      // keeps only the low byte.
      pixels_[n] = static_cast<unsigned char>(kGround >> (16 - 8 * (n % 3)));
    }
    // Layers are blended in order, so each later one lies over the earlier ones.
    for (const view::IconLayer& layer : view::BoxIconLayers(kind, place.w)) {
      for (std::size_t n = 0; n < layer.coverage.size(); ++n) {
        const unsigned coverage = layer.coverage[n];
        for (int c = 0; c < 3; ++c) {
          unsigned char& under = pixels_[n * 3 + static_cast<std::size_t>(c)];
          const unsigned over = (layer.colour >> (16 - 8 * c)) & 0xFF;
          // Coverage 0 to 255 mixes the layer over what lies beneath it, with rounding. For
          // example, white 255 under black with coverage 128 gives (255*127 + 127)/255 = 127.
          under =
              static_cast<unsigned char>((under * (255 - coverage) + over * coverage + 127) / 255);
        }
      }
    }
  }

  void draw() override { fl_draw_image(pixels_.data(), x(), y(), w(), h(), 3); }

 private:
  std::vector<unsigned char> pixels_;
};

class TextView : public Fl_Widget {
 public:
  TextView(const view::PixelRect& place, const Text& text, fonts::FaceId face, int pixels,
           X11Text& x11_text)
      : Fl_Widget(place.x, place.y, place.w, place.h),
        text_(text),
        face_(face),
        pixels_(pixels),
        x11_text_(x11_text) {}

  void draw() override {
    // FLTK draws the dialog into its own back buffer; the text goes there too, within the part
    // of the widget that this paint covers.
    view::PixelRect clip;
    // Gives the widget's part of the current clip region.
    fl_clip_box(x(), y(), w(), h(), clip.x, clip.y, clip.w, clip.h);
    TextCanvas canvas(fl_display, fl_window);
    const view::PixelRect box{x(), y(), w(), h()};
    // The text is placed on every paint against the full box, with long words broken as when it
    // was measured, so a partial repaint lines up.
    x11_text_.painter.Draw(
        canvas, x11_text_.text.Place(text_, face_, pixels_, box, fonts::LongWords::kBreak),
        view::Intersection(box, clip), FL_FOREGROUND_COLOR);
  }

 private:
  // A reference: the prompt must outlive the dialog, and it does, since RunMessageBox returns only
  // after the window is hidden.
  const Text& text_;
  fonts::FaceId face_;
  int pixels_;
  X11Text& x11_text_;
};

// Hiding the window is what ends RunMessageBox's wait loop.
void HideWindow(Fl_Widget* widget, void*) { widget->window()->hide(); }
void HideSelf(Fl_Widget* widget, void*) { widget->hide(); }

}  // namespace

int RunMessageBox(const Text& prompt, int style, const Text& title, const DisplayScale& scale,
                  X11Text& text) {
  const view::MessageText set = view::MessageTextAt(scale);
  const fonts::FaceId face = text.text.InterfaceFace();
  const view::PixelSize measured =
      text.text.Measure(prompt, face, set.pixels, set.most_width, fonts::LongWords::kBreak);
  const view::MessageBoxLayout layout = view::LayOutMessageBox(style, measured, scale);

  int screen_x = 0, screen_y = 0, screen_w = 0, screen_h = 0;
  Fl::screen_xywh(screen_x, screen_y, screen_w, screen_h);
  // Centred: on a 1920-pixel-wide screen at x 0, a 400-wide box starts at x 760.
  Fl_Double_Window box(screen_x + (screen_w - layout.size.w) / 2,
                       screen_y + (screen_h - layout.size.h) / 2, layout.size.w, layout.size.h);
  const std::string title_utf8 = ToUtf8(title);
  // copy_label keeps its own copy, so the local string may go.
  box.copy_label(title_utf8.c_str());
  box.color(FL_WHITE);
  // The window owns its widgets, as FLTK groups do, and deletes them with itself.
  if (layout.icon_kind != view::BoxIcon::kNone) new IconView(layout.icon, layout.icon_kind);
  new TextView(layout.text, prompt, face, set.pixels, text);
  // Widgets made between the window's construction and end() join it as children.
  auto* ok = new Fl_Return_Button(layout.button.x, layout.button.y, layout.button.w,
                                  layout.button.h, "OK");
  ok->labelsize(set.pixels);
  ok->callback(HideWindow);
  box.end();
  // Escape and the window manager's close button answer like OK.
  box.callback(HideSelf);
  box.set_modal();
  box.show();
  while (box.shown()) Fl::wait();
  return kMsgBoxOk;
}

}  // namespace platform::x11
