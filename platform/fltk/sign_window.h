// The toolkit window that shows a form: it paints the ground, the picture and the labels, and
// turns the pointer's events into calls of the form's mouse handlers.
#pragma once

#include <FL/Fl_Window.H>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/fltk/double_clicks.h"
#include "platform/fltk/font_faces.h"
#include "platform/fltk/paint_log.h"
#include "platform/fltk/text_box.h"
#include "platform/fltk/text_painter.h"
#include "platform/fltk/window_buffers.h"
#include "platform/forms/display_scale.h"
#include "platform/forms/form.h"
#include "platform/forms/mouse_router.h"

namespace platform::desktop {

class SignWindow : public Fl_Window {
 public:
  SignWindow(Form& form, const DisplayScale& scale, FontFaces& faces, TextPainter& painter,
             PaintLog& paint_log);
  ~SignWindow() override;

  // Puts the window where the form says, with its caption, picture and icon, and maps it;
  // while the map is held, only remembers to.
  void ShowForm();
  // Holds the first map back until ReleaseMap, for a second at most. A desktop may honour only
  // the place that a window first maps at, and a window that maps and then moves flashes at the
  // first place; so the view holds the map while Form_Load puts the form in its place. A
  // Form_Load that takes longer (a huge setting file) shows the window where it stands then,
  // rather than leaving the user with no sign at all.
  void HoldMap();
  void ReleaseMap();
  // Moves the window to the form's Left and Top (and size).
  void FollowForm();
  // Marks the label's box at `top` (twips) for repainting.
  void DamageLabel(const Label& label, float top);

  // The label's box in window pixels, with its Top at `top` twips.
  TextBox LabelBox(const Label& label, float top) const;

  int handle(int event) override;
  void flush() override;

 protected:
  void draw() override;

 private:
  struct LabelStyle {
    FaceId face = 0;
    int pixels = 0;
  };

  void TakePicture(std::span<const std::uint8_t> gif);
  void TakeIcon(std::span<const std::uint8_t> ico);
  // Paints `areas` in the back buffer: their ground, then every label that reaches into them,
  // clipped to them. The areas must not overlap. Returns how many labels were drawn.
  int Compose(const std::vector<TextBox>& areas);
  TextBox WholeWindow() const { return TextBox{0, 0, w(), h()}; }
  void MarkSkipTaskbarAndPager();
  // Sends the window to x, y (pixels) and remembers the request, so that the display's report
  // of that move is not taken for a move that someone else made.
  void MoveTo(int x, int y);
  // Looks at each event before the toolkit does: the window's place as the display reports it.
  static int SeeDisplayEvent(void* event, void* window);
  void SeePlace(bool from_window_manager, int x, int y, unsigned long serial);
  // The model follows a place the display reported, unless it is the model's own.
  void FollowReportedPlace(int x, int y);
  // Asks the display where the window stands, after moves that nobody reported on.
  static void CheckPlace(void* window);
  static void HoldExpired(void* window);
  // The desktop took the pointer while buttons were held, so their releases go elsewhere.
  void LoseCapture();
  void CatchUpMove(int held_buttons);
  void Deliver(MouseAction action, int button);
  const LabelStyle& StyleOf(const Label& label);

  Form& form_;
  const DisplayScale& scale_;
  FontFaces& faces_;
  TextPainter& painter_;
  PaintLog& paint_log_;
  MouseRouter router_;
  DoubleClicks double_clicks_;

  const std::uint8_t* picture_source_ = nullptr;
  std::unique_ptr<WindowBuffers> buffers_;  // made with the first picture or paint
  // Areas that label changes left to repaint at the next flush.
  std::vector<TextBox> dirty_;
  const std::uint8_t* icon_source_ = nullptr;

  std::vector<std::pair<const Label*, LabelStyle>> label_styles_;
  // The request number of our last move, and whether the window is a child of the root window
  // (no window manager has put a frame around it), so that its reported place is on the screen.
  unsigned long last_move_request_ = 0;
  bool parent_is_root_ = true;
  bool map_held_ = false;
  bool map_waiting_ = false;
  // Buttons held as far as this window knows: pressed here and not released here.
  int held_buttons_ = 0;
  // The pointer's place on the screen at the last move delivered.
  int last_move_x_root_ = -1;
  int last_move_y_root_ = -1;
};

}  // namespace platform::desktop
