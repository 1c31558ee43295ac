// The toolkit window that shows a form: it paints the ground, the picture and the labels, and
// turns the pointer's events into calls of the form's mouse handlers.
#pragma once

#include <FL/Fl_Double_Window.H>
#include <FL/x.H>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/fltk/double_clicks.h"
#include "platform/fltk/font_faces.h"
#include "platform/fltk/label_styles.h"
#include "platform/fltk/rgb_image.h"
#include "platform/fltk/text_canvas.h"
#include "platform/fltk/text_painter.h"
#include "platform/forms/display_scale.h"
#include "platform/forms/form.h"
#include "platform/forms/mouse_router.h"
#include "platform/view/form_pixels.h"
#include "platform/view/paint_log.h"
#include "platform/view/pixel_rect.h"

namespace platform::x11 {

class SignWindow : public Fl_Double_Window {
 public:
  SignWindow(Form& form, const DisplayScale& scale, FontFaces& faces, TextPainter& painter,
             view::PaintLog& paint_log);
  ~SignWindow() override;

  // Puts the window where the form says, with its caption, picture and icon, and maps it.
  void ShowForm();
  // Moves the window to the form's Left and Top (and size).
  void FollowForm();
  // Marks the label's box at `top` (twips) for repainting.
  void DamageLabel(const Label& label, float top);

  // The label's box in window pixels, with its Top at `top` twips.
  view::PixelRect LabelBox(const Label& label, float top) const {
    return pixels_.LabelBox(label, top);
  }

  int handle(int event) override;
  // Logs the first whole paint once FLTK has copied it onto the window.
  void flush() override;

 protected:
  void draw() override;

 private:
  void TakePicture(std::span<const std::uint8_t> gif);
  void TakeIcon(std::span<const std::uint8_t> ico);
  // White with the picture at the top-left corner, within `area` and FLTK's clip.
  void PaintGround(const view::PixelRect& area);
  // The Xft canvas on FLTK's back buffer, made anew with the buffer.
  TextCanvas& CanvasOnBackBuffer(bool new_buffer);
  view::PixelRect WholeWindow() const { return view::PixelRect{0, 0, w(), h()}; }
  void MarkSkipTaskbarAndPager();
  // Sends the window to x, y (pixels) and remembers the request, so that the display's report
  // of that move is not taken for a move that someone else made.
  void MoveTo(int x, int y);
  // Looks at each event before the toolkit does: the window's place as the display reports it.
  static int SeeDisplayEvent(void* event, void* window);
  void SeePlace(bool from_window_manager, int x, int y, unsigned long serial);
  void CatchUpMove(int held_buttons);
  void Deliver(MouseAction action, int button);

  Form& form_;
  const view::FormPixels pixels_;
  TextPainter& painter_;
  LabelStyles styles_;
  view::PaintLog& paint_log_;
  MouseRouter router_;
  DoubleClicks double_clicks_;

  const std::uint8_t* picture_source_ = nullptr;
  // The picture, kept on the server; the decoded pixels are dropped once it is there.
  Fl_Offscreen picture_ = 0;
  view::PixelRect picture_box_;
  std::unique_ptr<TextCanvas> canvas_;
  Drawable canvas_drawable_ = 0;
  bool whole_paint_done_ = false;
  const std::uint8_t* icon_source_ = nullptr;

  // The request number of our last move, and whether the window is a child of the root window
  // (no window manager has put a frame around it), so that its reported place is on the screen.
  unsigned long last_move_request_ = 0;
  bool parent_is_root_ = true;
  // The pointer's place on the screen at the last move delivered.
  int last_move_x_root_ = -1;
  int last_move_y_root_ = -1;
};

}  // namespace platform::x11
