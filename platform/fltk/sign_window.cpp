#include "platform/fltk/sign_window.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <algorithm>

#include "platform/app/app.h"
#include "platform/fltk/xsettings.h"
#include "platform/fonts/font_faces.h"
#include "platform/picture/gif_decoder.h"
#include "platform/picture/ico_decoder.h"
#include "platform/picture/rgb_image.h"
#include "platform/text/text.h"

namespace platform::x11 {
namespace {

// FLTK numbers the buttons 1 left, 2 middle, 3 right; the handlers expect the forms values.
int ButtonOf(int fltk_button) {
  switch (fltk_button) {
    case FL_LEFT_MOUSE:
      return kLeftButton;
    case FL_RIGHT_MOUSE:
      return kRightButton;
    case FL_MIDDLE_MOUSE:
      return kMiddleButton;
    default:
      return 0;
  }
}

int HeldButtons(int state) {
  int buttons = 0;
  if (state & FL_BUTTON1) buttons |= kLeftButton;
  if (state & FL_BUTTON3) buttons |= kRightButton;
  if (state & FL_BUTTON2) buttons |= kMiddleButton;
  return buttons;
}

int ShiftOf(int state) {
  int shift = 0;
  if (state & FL_SHIFT) shift |= kShiftKey;
  if (state & FL_CTRL) shift |= kCtrlKey;
  if (state & FL_ALT) shift |= kAltKey;
  return shift;
}

// The window closes only when the desktop asks it to (the program then ends without saving);
// Escape, which FLTK would also route here, does nothing.
void CloseOnlyOnRequest(Fl_Widget* widget, void*) {
  if (Fl::event() == FL_CLOSE) widget->hide();
}

// How long after our last move the display is asked where the window stands: long enough for a
// window manager to have answered a move request, short enough that a double-click after a drag
// finds the place right.
constexpr double kPlaceCheckSeconds = 0.2;

}  // namespace

SignWindow::SignWindow(Form& form, const DisplayScale& scale, fonts::FontFaces& faces,
                       TextPainter& painter, view::PaintLog& paint_log)
    : Fl_Window(0, 0, 1, 1),
      form_(form),
      pixels_(scale),
      painter_(painter),
      styles_(scale, faces, painter),
      paint_log_(paint_log),
      router_(form) {
  const view::PixelRect place = pixels_.Window(form);
  resize(place.x, place.y, place.w, place.h);
  end();  // no child widgets: everything is painted in draw()
  box(FL_NO_BOX);
  clear_border();
  xclass("orvanta");
  callback(CloseOnlyOnRequest);
  Fl::add_system_handler(SeeDisplayEvent, this);
}

SignWindow::~SignWindow() {
  Fl::remove_timeout(CheckPlace, this);
  Fl::remove_timeout(HoldExpired, this);
  Fl::remove_system_handler(SeeDisplayEvent);
}

void SignWindow::ShowForm() {
  TakePicture(form_.Picture());
  TakeIcon(form_.Icon());
  copy_label(ToUtf8(form_.Caption()).c_str());
  const view::PixelRect place = pixels_.Window(form_);
  resize(place.x, place.y, place.w, place.h);
  if (!map_hold_.MayMap()) return;
  // The window is placed by the program, never by the window manager.
  force_position(1);
  const bool first_show = !shown();
  show();
  if (first_show) {
    // FLTK pulls a new window wholly onto the screen; the sign comes up exactly where its
    // position says, even partly off the screen. The move goes out with the map, before the
    // first paint.
    MoveTo(x(), y());
    MarkSkipTaskbarAndPager();
  }
  XFlush(fl_display);
}

void SignWindow::HoldMap() {
  map_hold_.Hold();
  Fl::add_timeout(view::MapHold::kLongestHold, HoldExpired, this);
}

void SignWindow::HoldExpired(void* window) { static_cast<SignWindow*>(window)->ReleaseMap(); }

void SignWindow::ReleaseMap() {
  Fl::remove_timeout(HoldExpired, this);
  if (map_hold_.Release()) ShowForm();
}

void SignWindow::FollowForm() {
  const view::PixelRect place = pixels_.Window(form_);
  resize(place.x, place.y, place.w, place.h);
  if (!shown()) return;
  // FLTK moves the window only when the place differs from the one it knows, and it learns
  // places from the display's reports, which lag behind a fast drag. Move it in any case.
  MoveTo(place.x, place.y);
  XFlush(fl_display);
}

void SignWindow::MoveTo(int x, int y) {
  last_move_request_ = NextRequest(fl_display);
  XMoveWindow(fl_display, fl_xid(this), x, y);
  // A window manager may refuse a move or put the window elsewhere, and need not say so at
  // once, or at all; once the moves stop, the display is asked where the window stands.
  Fl::remove_timeout(CheckPlace, this);
  Fl::add_timeout(kPlaceCheckSeconds, CheckPlace, this);
}

void SignWindow::CheckPlace(void* data) {
  auto* window = static_cast<SignWindow*>(data);
  if (!window->shown()) return;
  int x = 0;
  int y = 0;
  Window child = None;
  // A round trip: the answer comes after the display has had all our moves.
  if (XTranslateCoordinates(fl_display, fl_xid(window), RootWindow(fl_display, fl_screen), 0, 0, &x,
                            &y, &child)) {
    window->pixels_.SeeReportedPlace(window->form_, x, y);
  }
}

int SignWindow::SeeDisplayEvent(void* event, void* data) {
  auto* window = static_cast<SignWindow*>(data);
  const XEvent& xevent = *static_cast<const XEvent*>(event);
  if (!window->shown()) return 0;
  const Window xid = fl_xid(window);
  if ((xevent.type == UnmapNotify && xevent.xunmap.window == xid) ||
      (xevent.type == LeaveNotify && xevent.xcrossing.window == xid &&
       xevent.xcrossing.mode == NotifyGrab)) {
    // An unmapped window loses the pointer grab that a press gave it, and another client's
    // grab takes the pointer: either way the held buttons' releases go elsewhere.
    window->LoseCapture();
  } else if (xevent.type == ReparentNotify && xevent.xreparent.window == xid) {
    window->parent_is_root_ = xevent.xreparent.parent == RootWindow(fl_display, fl_screen);
  } else if (xevent.type == ConfigureNotify && xevent.xconfigure.window == xid) {
    window->SeePlace(xevent.xconfigure.send_event != False, xevent.xconfigure.x,
                     xevent.xconfigure.y, xevent.xconfigure.serial);
  }
  return 0;  // the toolkit sees every event too
}

void SignWindow::SeePlace(bool from_window_manager, int x, int y, unsigned long serial) {
  // A report made before the display had our last move is out of date: that move follows it.
  // During a drag the reports trail the moves, and the model is ahead of them; once the moves
  // stop, CheckPlace learns where the window ended up.
  if (serial < last_move_request_) return;
  // The display reports a window's place in its parent. A window manager that put a frame
  // around the window reports the place on the screen itself, in a synthetic event; a real
  // one then tells the place in the frame, and the screen's place is asked for.
  if (!from_window_manager && !parent_is_root_) {
    Window child = None;
    if (!XTranslateCoordinates(fl_display, fl_xid(this), RootWindow(fl_display, fl_screen), 0, 0,
                               &x, &y, &child)) {
      return;
    }
  }
  pixels_.SeeReportedPlace(form_, x, y);
}

void SignWindow::DamageLabel(const Label& label, float top) {
  const view::PixelRect area = Intersection(LabelBox(label, top), WholeWindow());
  if (area.Empty()) return;
  view::AddWithoutOverlap(dirty_, area);
  // The window keeps its own list of areas, so FLTK need only know that there is something to
  // paint; it then calls flush().
  damage(FL_DAMAGE_USER1);
}

void SignWindow::TakePicture(std::span<const std::uint8_t> gif) {
  if (gif.data() == picture_source_ && buffers_) return;
  picture_source_ = gif.data();
  if (!buffers_) buffers_ = std::make_unique<WindowBuffers>();
  // Decoded here rather than at the first paint, so that a damaged picture is reported by the
  // handler that showed the form.
  buffers_->SetPicture(gif.empty() ? picture::RgbImage{} : picture::DecodeGif(gif));
}

void SignWindow::TakeIcon(std::span<const std::uint8_t> ico) {
  if (ico.data() == icon_source_) return;
  icon_source_ = ico.data();
  const picture::RgbImage pixels = picture::DecodeIco(ico);
  if (pixels.Empty()) return;
  // The window copies the icon, so the image may go when this returns.
  const Fl_RGB_Image image(pixels.pixels.data(), pixels.width, pixels.height, 3);
  icon(&image);
}

void SignWindow::MarkSkipTaskbarAndPager() {
  Display* display = fl_display;
  const Window window = fl_xid(this);
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom wanted[] = {XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
                         XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False)};

  std::vector<Atom> atoms;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_ATOM && format == 32) {
      const auto* existing = reinterpret_cast<const Atom*>(data);
      atoms.assign(existing, existing + count);
    }
    XFree(data);
  }
  for (const Atom atom : wanted) {
    if (std::find(atoms.begin(), atoms.end(), atom) == atoms.end()) atoms.push_back(atom);
  }
  // Without a window manager the property itself is the state; a window manager that already
  // manages the mapped window takes the change as a client message.
  XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = state;
  message.xclient.format = 32;
  message.xclient.data.l[0] = 1;  // _NET_WM_STATE_ADD
  message.xclient.data.l[1] = static_cast<long>(wanted[0]);
  message.xclient.data.l[2] = static_cast<long>(wanted[1]);
  message.xclient.data.l[3] = 1;  // from a normal application
  XSendEvent(display, RootWindow(display, fl_screen), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &message);
}

int SignWindow::Compose(const std::vector<view::PixelRect>& areas) {
  for (const view::PixelRect& area : areas) buffers_->PaintGround(area);
  int labels_drawn = 0;
  for (const Label* label : form_.Labels()) {
    const view::PixelRect box = LabelBox(*label, label->Top());
    bool drawn = false;
    for (const view::PixelRect& area : areas) {
      if (Intersection(box, area).Empty()) continue;
      DrawLabel(*label, box, area);
      drawn = true;
    }
    labels_drawn += drawn ? 1 : 0;
  }
  return labels_drawn;
}

void SignWindow::DrawLabel(const Label& label, const view::PixelRect& box,
                           const view::PixelRect& area) {
  painter_.Draw(buffers_->Canvas(), label.Caption(), styles_.Face(label),
                styles_.Pixels(label, box), box, area, FL_FOREGROUND_COLOR, LongWords::kKeep);
}

void SignWindow::draw() {
  if (!buffers_) buffers_ = std::make_unique<WindowBuffers>();
  buffers_->FitBackBuffer(w(), h());
  const int labels_drawn = Compose({WholeWindow()});
  buffers_->CopyTo(fl_xid(this), WholeWindow());
  dirty_.clear();
  paint_log_.Paint(true, labels_drawn);
  if (paint_log_.Enabled()) {
    XFlush(fl_display);
    paint_log_.Flushed(true);
  }
}

void SignWindow::flush() {
  if (!buffers_) buffers_ = std::make_unique<WindowBuffers>();
  const uchar damaged = damage();
  // A new back buffer holds nothing yet, and damage other than label changes and exposure
  // (FL_DAMAGE_ALL when the window is first shown) needs the whole window.
  if (buffers_->FitBackBuffer(w(), h()) || (damaged & ~(FL_DAMAGE_USER1 | FL_DAMAGE_EXPOSE)) != 0) {
    draw();
    return;
  }
  // Only the ground and the letters go to the server, not pixels. The areas do not overlap.
  if ((damaged & FL_DAMAGE_USER1) != 0 && !dirty_.empty()) {
    const int labels_drawn = Compose(dirty_);
    paint_log_.Paint(false, labels_drawn);
  }
  // The back buffer always holds the whole window, so an exposed part is copied from it.
  if ((damaged & FL_DAMAGE_EXPOSE) != 0) {
    buffers_->CopyTo(fl_xid(this), WholeWindow());
  } else {
    for (const view::PixelRect& area : dirty_) buffers_->CopyTo(fl_xid(this), area);
  }
  dirty_.clear();
}

int SignWindow::handle(int event) {
  switch (event) {
    case FL_PUSH: {
      const int button = ButtonOf(Fl::event_button());
      if (button == 0) return 1;
      // A second click close in time and place by the desktop's settings comes as a
      // double-click in place of the press; the click after it starts a new count, as on the
      // system the program was written for. The settings are read at each press, so that a
      // change on the desktop counts at once; presses are rare enough for the round trip.
      const bool double_click = double_clicks_.Press(
          button, static_cast<std::uint32_t>(fl_xevent->xbutton.time), Fl::event_x_root(),
          Fl::event_y_root(), ReadDoubleClickRule(fl_display, fl_screen));
      // A press may end the program with a double-click that saves the place, so a check of
      // the place that is still due is made now.
      if (Fl::has_timeout(CheckPlace, this)) {
        Fl::remove_timeout(CheckPlace, this);
        CheckPlace(this);
      }
      CatchUpMove(HeldButtons(Fl::event_state()) & ~button);
      held_buttons_ |= button;
      Deliver(double_click ? MouseAction::kDoubleClick : MouseAction::kPress, button);
      return 1;
    }
    case FL_RELEASE: {
      const int button = ButtonOf(Fl::event_button());
      if (button == 0) return 1;
      CatchUpMove(HeldButtons(Fl::event_state()) | button);
      held_buttons_ &= ~button;
      Deliver(MouseAction::kRelease, button);
      return 1;
    }
    case FL_ENTER:
    case FL_MOVE:
    case FL_DRAG:
      // A button held here but up now was released where this window did not hear it.
      if ((held_buttons_ & ~HeldButtons(Fl::event_state())) != 0) LoseCapture();
      Deliver(MouseAction::kMove, HeldButtons(Fl::event_state()));
      return 1;
    case FL_LEAVE:
      return 1;
    default:
      return Fl_Window::handle(event);
  }
}

void SignWindow::LoseCapture() {
  if (held_buttons_ == 0) return;
  held_buttons_ = 0;
  RunHandler(form_.Caption(), [this] { router_.CaptureLost(); });
}

void SignWindow::CatchUpMove(int held_buttons) {
  // FLTK merges pointer motion and drops a merged move when a button event follows, which
  // carries the new place itself. The handlers expect the move first, as a drag released
  // quickly must still bring the grabbed point under the pointer.
  if (Fl::event_x_root() != last_move_x_root_ || Fl::event_y_root() != last_move_y_root_) {
    Deliver(MouseAction::kMove, held_buttons);
  }
}

void SignWindow::Deliver(MouseAction action, int button) {
  if (action == MouseAction::kMove) {
    last_move_x_root_ = Fl::event_x_root();
    last_move_y_root_ = Fl::event_y_root();
  }
  const view::FormPoint at = pixels_.PointerAt(form_, Fl::event_x_root(), Fl::event_y_root());
  const int shift = ShiftOf(Fl::event_state());
  RunHandler(form_.Caption(), [&] { router_.Deliver(action, button, shift, at.x, at.y); });
}

}  // namespace platform::x11
