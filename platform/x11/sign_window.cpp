#include "platform/x11/sign_window.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "platform/picture/ico_decoder.h"
#include "platform/text/text.h"
#include "platform/view/system_bits.h"
#include "platform/x11/screen_areas.h"
#include "platform/x11/xsettings.h"

namespace platform::x11 {
namespace {

// FLTK's buttons and key flags as the forms number them: FLTK counts 1 left, 2 middle, 3 right.
constexpr view::SystemBit kButtons[] = {
    {FL_LEFT_MOUSE, kLeftButton}, {FL_RIGHT_MOUSE, kRightButton}, {FL_MIDDLE_MOUSE, kMiddleButton}};
constexpr view::SystemBit kHeldButtons[] = {
    {FL_BUTTON1, kLeftButton}, {FL_BUTTON3, kRightButton}, {FL_BUTTON2, kMiddleButton}};
constexpr view::SystemBit kKeys[] = {{FL_SHIFT, kShiftKey}, {FL_CTRL, kCtrlKey}, {FL_ALT, kAltKey}};

int ButtonOf(int fltk_button) { return view::FormsValue(fltk_button, kButtons); }
int HeldButtons(int state) { return view::FormsBits(state, kHeldButtons); }
int ShiftOf(int state) { return view::FormsBits(state, kKeys); }

// The window closes only when the desktop asks it to (the program then ends without saving);
// Escape, which FLTK would also route here, does nothing.
void CloseOnlyOnRequest(Fl_Widget* widget, void*) {
  if (Fl::event() == FL_CLOSE) widget->hide();
}

// How long after our last move the display is asked where the window stands: long enough for a
// window manager to have answered a move request, short enough that a double-click after a drag
// finds the place right.
constexpr double kPlaceCheckSeconds = 0.2;

// Adds `atoms` to the window's list property `name` (of type ATOM), keeping what it holds.
void AddAtoms(Display* display, Window window, Atom name, std::initializer_list<Atom> atoms) {
  std::vector<Atom> list;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, name, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_ATOM && format == 32) {
      const auto* existing = reinterpret_cast<const Atom*>(data);
      list.assign(existing, existing + count);
    }
    XFree(data);
  }
  for (const Atom atom : atoms) {
    if (std::find(list.begin(), list.end(), atom) == list.end()) list.push_back(atom);
  }
  XChangeProperty(display, window, name, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(list.data()),
                  static_cast<int>(list.size()));
}

// Tells a window manager that manages the mapped window already what the property now says.
void SendToWindowManager(Display* display, Window window, Atom message_type,
                         std::initializer_list<long> data) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = message_type;
  message.xclient.format = 32;
  int n = 0;
  for (const long value : data) message.xclient.data.l[n++] = value;
  XSendEvent(display, RootWindow(display, fl_screen), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &message);
}

}  // namespace

// Paints into the window's back buffer: the ground and picture, and the labels' text.
class SignWindow::Canvas final : public view::Canvas {
 public:
  Canvas(WindowBuffers& buffers, X11Text& text) : buffers_(buffers), text_(text) {}

  void PaintGround(const view::PixelRect& area) override { buffers_.PaintGround(area); }

  void DrawLabel(const view::LabelText& label, const view::PixelRect& clip) override {
    const fonts::FaceId face = text_.text.LabelFace(label.label.Font());
    text_.painter.Draw(
        buffers_.Canvas(),
        text_.text.Place(label.text, face, label.pixels, label.box, fonts::LongWords::kKeep),
        view::Intersection(label.box, clip), FL_FOREGROUND_COLOR);
  }

 private:
  WindowBuffers& buffers_;
  X11Text& text_;
};

SignWindow::SignWindow(Form& form, double dpi, X11Text& text, view::PaintLog& log)
    : Fl_Window(0, 0, 1, 1),
      text_(text),
      mirror_(form, *this, log, view::Scales::Uniform(dpi)),
      timers_(mirror_.TimerSlotCount(), [this](int slot) { mirror_.TimerFired(slot); }),
      screen_changes_([this] { mirror_.ScreensChanged(); }) {
  end();  // no child widgets: everything is painted in draw()
  box(FL_NO_BOX);
  clear_border();
  xclass("orvanta");
  callback(CloseOnlyOnRequest);
  Fl::add_system_handler(SeeDisplayEvent, this);
}

SignWindow::~SignWindow() {
  Fl::remove_timeout(CheckPlace, this);
  Fl::remove_system_handler(SeeDisplayEvent);
}

void SignWindow::ShowWindow(const view::PixelRect& place, const view::WindowLook& look) {
  // Decoded here rather than at the first paint, so that a damaged picture is reported by the
  // handler that showed the form.
  picture_.Take(look.picture);
  if (!buffers_) buffers_ = std::make_unique<WindowBuffers>();
  const view::PixelSize size = mirror_.Drawing().PictureSize(picture_.Width(), picture_.Height());
  buffers_->SetPicture(picture_.At(size.w, size.h));
  // The server keeps the picture now; the sign's own copy would only take up its memory.
  picture_.Release();
  TakeIcon(look.icon);
  copy_label(ToUtf8(look.caption).c_str());
  resize(place.x, place.y, place.w, place.h);
  // The window is placed by the program, never by the window manager.
  force_position(1);
  const bool first_show = !shown();
  show();
  if (first_show) {
    // FLTK pulls a new window wholly onto the screen; the sign comes up exactly where its
    // position says, even partly off the screen. The move goes out with the map, before the
    // first paint.
    MoveTo(x(), y());
    AskForDesktopWidgetState();
  }
  XFlush(fl_display);
}

void SignWindow::MoveWindow(const view::PixelRect& place) {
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
    window->mirror_.SeeReportedPlace(x, y);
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
    window->mirror_.CaptureLost();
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
  mirror_.SeeReportedPlace(x, y);
}

void SignWindow::PaintWanted() {
  // The mirror keeps the areas, so FLTK need only know that there is something to paint; it
  // then calls flush().
  damage(FL_DAMAGE_USER1);
}

std::vector<view::PixelRect> SignWindow::UsableAreas() {
  return ReadUsableAreas(fl_display, fl_screen);
}

view::DoubleClickRule SignWindow::ReadDoubleClickRule() {
  // A round trip, but presses are rare enough for it.
  return x11::ReadDoubleClickRule(fl_display, fl_screen);
}

view::PixelSize SignWindow::MeasureLabel(const Label& label, std::u16string_view text, int pixels,
                                         int width) {
  return text_.text.Measure(text, text_.text.LabelFace(label.Font()), pixels, width,
                            fonts::LongWords::kKeep);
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

void SignWindow::AskForDesktopWidgetState() {
  Display* display = fl_display;
  const Window window = fl_xid(this);
  // Without a window manager the properties themselves are the state; a window manager that
  // already manages the mapped window hears of the change from a client message.
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom skip_taskbar = XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False);
  const Atom skip_pager = XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False);
  const Atom sticky = XInternAtom(display, "_NET_WM_STATE_STICKY", False);
  // Below normal windows, as a desktop widget is: a window manager that raises a clicked window
  // (mutter's raise-on-click, whatever the window's input hint) then raises it only among the
  // windows kept below, and the window the user works in stays over it.
  const Atom below = XInternAtom(display, "_NET_WM_STATE_BELOW", False);
  AddAtoms(display, window, state, {skip_taskbar, skip_pager, sticky, below});
  constexpr long kAdd = 1;
  constexpr long kFromApplication = 1;
  SendToWindowManager(
      display, window, state,
      {kAdd, static_cast<long>(skip_taskbar), static_cast<long>(skip_pager), kFromApplication});
  SendToWindowManager(
      display, window, state,
      {kAdd, static_cast<long>(sticky), static_cast<long>(below), kFromApplication});
  // On every virtual desktop, as the sign is on the other systems.
  const Atom desktop = XInternAtom(display, "_NET_WM_DESKTOP", False);
  constexpr long kAllDesktops = 0xFFFFFFFF;
  XChangeProperty(display, window, desktop, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&kAllDesktops), 1);
  SendToWindowManager(display, window, desktop, {kAllDesktops, kFromApplication});
  // No input focus: a click on the sign leaves the keyboard with the window the user types in.
  if (XWMHints* hints = XGetWMHints(display, window)) {
    hints->flags |= InputHint;
    hints->input = False;
    XSetWMHints(display, window, hints);
    XFree(hints);
  }
}

void SignWindow::draw() {
  if (!buffers_) buffers_ = std::make_unique<WindowBuffers>();
  buffers_->FitBackBuffer(w(), h());
  Canvas canvas(*buffers_, text_);
  mirror_.Paint(canvas, {WholeWindow()}, true);
  buffers_->CopyTo(fl_xid(this), WholeWindow());
  view::PaintLog& log = mirror_.Log();
  if (log.Enabled()) {
    XFlush(fl_display);
    log.Flushed(true);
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
  std::vector<view::PixelRect> areas;
  if ((damaged & FL_DAMAGE_USER1) != 0) {
    areas = mirror_.TakeDamage();
    if (!areas.empty()) {
      Canvas canvas(*buffers_, text_);
      mirror_.Paint(canvas, areas, false);
    }
  }
  // The back buffer always holds the whole window, so an exposed part is copied from it.
  if ((damaged & FL_DAMAGE_EXPOSE) != 0) {
    buffers_->CopyTo(fl_xid(this), WholeWindow());
  } else {
    for (const view::PixelRect& area : areas) buffers_->CopyTo(fl_xid(this), area);
  }
}

int SignWindow::handle(int event) {
  switch (event) {
    case FL_PUSH: {
      const int button = ButtonOf(Fl::event_button());
      if (button == 0) return 1;
      // A press may end the program with a double-click that saves the place, so a check of
      // the place that is still due is made now.
      if (Fl::has_timeout(CheckPlace, this)) {
        Fl::remove_timeout(CheckPlace, this);
        CheckPlace(this);
      }
      CatchUpMove();
      mirror_.Press(button, Fl::event_x_root(), Fl::event_y_root(),
                    static_cast<std::uint32_t>(fl_xevent->xbutton.time),
                    ShiftOf(Fl::event_state()));
      return 1;
    }
    case FL_RELEASE: {
      const int button = ButtonOf(Fl::event_button());
      if (button == 0) return 1;
      CatchUpMove();
      mirror_.Release(button, Fl::event_x_root(), Fl::event_y_root(), ShiftOf(Fl::event_state()));
      return 1;
    }
    case FL_ENTER:
    case FL_MOVE:
    case FL_DRAG:
      mirror_.SeeHeldButtons(HeldButtons(Fl::event_state()));
      Moved();
      return 1;
    case FL_LEAVE:
      return 1;
    default:
      return Fl_Window::handle(event);
  }
}

void SignWindow::CatchUpMove() {
  // A drag released quickly must still bring the grabbed point under the pointer.
  if (Fl::event_x_root() != last_move_x_root_ || Fl::event_y_root() != last_move_y_root_) Moved();
}

void SignWindow::Moved() {
  last_move_x_root_ = Fl::event_x_root();
  last_move_y_root_ = Fl::event_y_root();
  mirror_.Move(last_move_x_root_, last_move_y_root_, ShiftOf(Fl::event_state()));
}

}  // namespace platform::x11
