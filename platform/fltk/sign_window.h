// The toolkit window that shows a form: it paints the ground, the picture and the labels, and
// turns the pointer's events into calls of the form's mouse handlers.
#pragma once

#include <FL/Fl_Window.H>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/fltk/label_styles.h"
#include "platform/fltk/text_painter.h"
#include "platform/fltk/window_buffers.h"
#include "platform/fonts/font_faces.h"
#include "platform/forms/display_scale.h"
#include "platform/forms/form.h"
#include "platform/forms/mouse_router.h"
#include "platform/view/double_clicks.h"
#include "platform/view/form_pixels.h"
#include "platform/view/map_hold.h"
#include "platform/view/paint_log.h"
#include "platform/view/pixel_rect.h"

namespace platform::x11 {

class SignWindow : public Fl_Window {
 public:
  SignWindow(Form& form, const DisplayScale& scale, fonts::FontFaces& faces, TextPainter& painter,
             view::PaintLog& paint_log);
  ~SignWindow() override;

  // Puts the window where the form says, with its caption, picture and icon, and maps it;
  // while the map is held, only remembers to.
  void ShowForm();
  // Holds the first map back until ReleaseMap, for view::MapHold::kLongestHold at most, while
  // Form_Load puts the form in its remembered place.
  void HoldMap();
  void ReleaseMap();
  // Moves the window to the form's Left and Top (and size).
  void FollowForm();
  // Marks the label's box at `top` (twips) for repainting.
  void DamageLabel(const Label& label, float top);

  // The label's box in window pixels, with its Top at `top` twips.
  view::PixelRect LabelBox(const Label& label, float top) const {
    return pixels_.LabelBox(label, top);
  }

  int handle(int event) override;
  void flush() override;

 protected:
  void draw() override;

 private:
  void TakePicture(std::span<const std::uint8_t> gif);
  void TakeIcon(std::span<const std::uint8_t> ico);
  // Paints `areas` in the back buffer: their ground, then every label that reaches into them,
  // clipped to them. The areas must not overlap. Returns how many labels were drawn.
  int Compose(const std::vector<view::PixelRect>& areas);
  view::PixelRect WholeWindow() const { return view::PixelRect{0, 0, w(), h()}; }
  void MarkSkipTaskbarAndPager();
  // Sends the window to x, y (pixels) and remembers the request, so that the display's report
  // of that move is not taken for a move that someone else made.
  void MoveTo(int x, int y);
  // Looks at each event before the toolkit does: the window's place as the display reports it.
  static int SeeDisplayEvent(void* event, void* window);
  void SeePlace(bool from_window_manager, int x, int y, unsigned long serial);
  // The paint of one label's text, clipped to `area`.
  void DrawLabel(const Label& label, const view::PixelRect& box, const view::PixelRect& area);
  // Asks the display where the window stands, after moves that nobody reported on.
  static void CheckPlace(void* window);
  static void HoldExpired(void* window);
  // The desktop took the pointer while buttons were held, so their releases go elsewhere.
  void LoseCapture();
  void CatchUpMove(int held_buttons);
  void Deliver(MouseAction action, int button);

  Form& form_;
  const view::FormPixels pixels_;
  TextPainter& painter_;
  LabelStyles styles_;
  view::PaintLog& paint_log_;
  MouseRouter router_;
  view::DoubleClicks double_clicks_;

  const std::uint8_t* picture_source_ = nullptr;
  std::unique_ptr<WindowBuffers> buffers_;  // made with the first picture or paint
  // Areas that label changes left to repaint at the next flush.
  std::vector<view::PixelRect> dirty_;
  const std::uint8_t* icon_source_ = nullptr;

  // The request number of our last move, and whether the window is a child of the root window
  // (no window manager has put a frame around it), so that its reported place is on the screen.
  unsigned long last_move_request_ = 0;
  bool parent_is_root_ = true;
  view::MapHold map_hold_;
  // Buttons held as far as this window knows: pressed here and not released here.
  int held_buttons_ = 0;
  // The pointer's place on the screen at the last move delivered.
  int last_move_x_root_ = -1;
  int last_move_y_root_ = -1;
};

}  // namespace platform::x11
