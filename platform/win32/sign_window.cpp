#include "platform/win32/sign_window.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/app/app.h"
#include "platform/view/system_bits.h"
#include "platform/win32/dpi.h"
#include "platform/win32/picture.h"
#include "platform/win32/screen_areas.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kClassName[] = L"OrvantaSign";

// The mouse's button messages: which button, and whether it goes down.
struct ButtonMessage {
  UINT message;
  int button;
  bool press;
};
constexpr ButtonMessage kButtonMessages[] = {
    {WM_LBUTTONDOWN, kLeftButton, true},   {WM_RBUTTONDOWN, kRightButton, true},
    {WM_MBUTTONDOWN, kMiddleButton, true}, {WM_LBUTTONUP, kLeftButton, false},
    {WM_RBUTTONUP, kRightButton, false},   {WM_MBUTTONUP, kMiddleButton, false},
};
constexpr view::SystemBit kHeldButtons[] = {
    {MK_LBUTTON, kLeftButton}, {MK_RBUTTON, kRightButton}, {MK_MBUTTON, kMiddleButton}};
constexpr view::SystemBit kKeys[] = {{MK_SHIFT, kShiftKey}, {MK_CONTROL, kCtrlKey}};

int ShiftOf(WPARAM key_state) {
  // The mouse's messages carry no Alt key.
  return view::FormsBits(key_state, kKeys) | (GetKeyState(VK_MENU) < 0 ? kAltKey : 0);
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  if (GetClassInfoExW(instance, kClassName, &window_class)) return;
  window_class.cbSize = sizeof window_class;
  // No CS_DBLCLKS: double-clicks are told by the view core's rule (view::DoubleClicks) with the
  // system's double-click time and area, so that every press reaches the form as a press.
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);
}

// Places at the system DPI for the whole desktop; the window's size and contents at the DPI of
// the monitor it stands on (see dpi.h).
view::Scales ScalesFor(int window_dpi) {
  return view::Scales{static_cast<double>(SystemDpi()), static_cast<double>(window_dpi),
                      static_cast<double>(window_dpi)};
}

// The DPI of the monitor that holds the form's place.
int DpiAtPlace(const Form& form) {
  const view::PixelRect place = view::FormPixels(DisplayScale(SystemDpi())).Window(form);
  return MonitorDpiAt(place.x, place.y);
}

POINT MessagePoint() {
  const DWORD at = GetMessagePos();
  return POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
}

}  // namespace

// Paints into the window's back buffer: the ground and picture, and the labels' text.
class SignWindow::Canvas final : public view::Canvas {
 public:
  Canvas(WindowBuffer& buffer, TextPainter& text) : buffer_(buffer), text_(text) {}

  void PaintGround(const view::PixelRect& area) override { buffer_.PaintGround(area); }
  void DrawLabel(const view::LabelText& label, const view::PixelRect& clip) override {
    text_.Draw(buffer_.Dc(), label, clip);
  }

 private:
  WindowBuffer& buffer_;
  TextPainter& text_;
};

SignWindow::SignWindow(Form& form, view::PaintLog& log)
    : mirror_(form, *this, log, ScalesFor(DpiAtPlace(form))), timers_(log) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(instance, Procedure);
  // Made at the size it has on its monitor, so that it is never made at one size and resized.
  const view::PixelRect place = mirror_.Pixels().Window(form);
  // A popup has no frame, title bar or system buttons; a tool window gets no task-bar button.
  // WS_SYSMENU shows nothing without a caption, and the sign, never active, never opens the menu
  // with Alt+Space; it keeps a popup that is shown without activation a window that wine's X11
  // driver hands to the window manager, with the hints that keep it off the task bar, rather
  // than one that the window manager never sees or moves. The window procedure learns the handle
  // with the first message of creation.
  HWND made =
      CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, Wide(form.Caption()), WS_POPUP | WS_SYSMENU,
                      place.x, place.y, place.w, place.h, nullptr, nullptr, instance, this);
  if (made == nullptr) throw RuntimeError("The sign's window cannot be created.");
  window_ = made;
  timers_.Attach(window_);
  // Where the system cannot tell monitors' DPIs apart, the window's is the one it has.
  const int dpi = WindowDpi(window_);
  if (dpi != static_cast<int>(mirror_.CurrentScales().window_dpi)) ScaleTo(dpi);
}

SignWindow::~SignWindow() {
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (big_icon_ != nullptr) DestroyIcon(big_icon_);
  if (small_icon_ != nullptr) DestroyIcon(small_icon_);
}

void SignWindow::ShowWindow(const view::PixelRect& place, const view::WindowLook& look) {
  picture_source_ = look.picture;
  icon_source_ = look.icon;
  // Decoded here rather than at the first paint, so that a damaged picture is reported by the
  // handler that showed the form.
  TakePicture();
  TakeIcons();
  SetWindowTextW(window_, Wide(look.caption));
  view::PixelRect at = place;
  // Form_Load may have put the form on another monitor than the one it was made on.
  const int dpi = MonitorDpiAt(place.x, place.y);
  if (dpi != static_cast<int>(mirror_.CurrentScales().window_dpi)) {
    ScaleTo(dpi);
    at = mirror_.Pixels().Window(mirror_.GetForm());
  }
  // The window stands exactly at its place, also partly off the screen: Windows does not move a
  // popup onto the screen. It is shown by SetWindowPos, not ShowWindow: the first ShowWindow of
  // a program takes the show state of its shortcut or `start /min`, which would minimize or
  // maximize a sign that has neither a task-bar entry to restore it from nor a frame. It is
  // not activated: the sign never takes the focus.
  SetWindowPos(window_, HWND_TOP, at.x, at.y, at.w, at.h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // The first paint is done before this returns.
  UpdateWindow(window_);
}

void SignWindow::MoveWindow(const view::PixelRect& place) {
  SetWindowPos(window_, nullptr, place.x, place.y, place.w, place.h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SignWindow::HandlersEnded() {
  // WM_PAINT comes only when no other message waits, which during a drag is never; the labels
  // that the handlers changed are painted now.
  PaintChanges();
}

std::vector<view::PixelRect> SignWindow::UsableAreas() { return ReadUsableAreas(); }

view::DoubleClickRule SignWindow::ReadDoubleClickRule() {
  // The second press must fall within a rectangle of SM_CXDOUBLECLK x SM_CYDOUBLECLK centred on
  // the first, within GetDoubleClickTime() milliseconds.
  const int area = std::max(GetSystemMetrics(SM_CXDOUBLECLK), GetSystemMetrics(SM_CYDOUBLECLK));
  return view::DoubleClickRule{static_cast<int>(GetDoubleClickTime()), area / 2};
}

view::PixelSize SignWindow::MeasureLabel(const Label& label, std::u16string_view text, int pixels,
                                         int width) {
  return text_.Measure(label, text, pixels, width);
}

void SignWindow::ScaleTo(int dpi) {
  mirror_.SetScales(ScalesFor(dpi));
  text_.ForgetFonts();
  // A picture already shown is drawn anew at the new size once, here, rather than stretched at
  // each paint; the icons are the system's sizes at the new DPI.
  if (mirror_.Shown()) {
    RunHandler(mirror_.GetForm().Caption(), [this] { TakePicture(); });
    TakeIcons();
  }
  recompose_ = true;
  InvalidateRect(window_, nullptr, FALSE);
}

void SignWindow::DpiChanged(int dpi, const RECT& suggested) {
  ScaleTo(dpi);
  // The suggestion keeps the window where the desktop put it on the new monitor, at the size
  // WM_GETDPISCALEDSIZE answered: the form's own at the new DPI.
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SignWindow::TakePicture() { buffer_.SetPicture(Picture(picture_source_, mirror_.Drawing())); }

void SignWindow::TakeIcons() {
  const int dpi = static_cast<int>(mirror_.CurrentScales().window_dpi);
  HICON big = IconFromIco(icon_source_, MetricForDpi(SM_CXICON, dpi));
  HICON small = IconFromIco(icon_source_, MetricForDpi(SM_CXSMICON, dpi));
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  if (big_icon_ != nullptr) DestroyIcon(big_icon_);
  if (small_icon_ != nullptr) DestroyIcon(small_icon_);
  big_icon_ = big;
  small_icon_ = small;
}

void SignWindow::PaintChanges() {
  if (!paint_wanted_ || !mirror_.Shown()) return;
  paint_wanted_ = false;
  RECT client{};
  GetClientRect(window_, &client);
  if (recompose_ || buffer_.Width() != client.right || buffer_.Height() != client.bottom) {
    // The whole window is painted at its next WM_PAINT.
    InvalidateRect(window_, nullptr, FALSE);
  } else {
    const std::vector<view::PixelRect> areas = mirror_.TakeDamage();
    if (areas.empty()) return;
    Canvas canvas(buffer_, text_);
    mirror_.Paint(canvas, areas, false);
    for (const view::PixelRect& area : areas) {
      const RECT rect{area.x, area.y, area.x + area.w, area.y + area.h};
      InvalidateRect(window_, &rect, FALSE);
    }
  }
  UpdateWindow(window_);
}

void SignWindow::Paint() {
  RECT client{};
  GetClientRect(window_, &client);
  PAINTSTRUCT paint{};
  HDC window_dc = BeginPaint(window_, &paint);
  // A new back buffer holds nothing yet, so it is composed whole.
  const bool whole = buffer_.Fit(window_dc, client.right, client.bottom) || recompose_;
  if (whole) {
    recompose_ = false;
    paint_wanted_ = false;
    Canvas canvas(buffer_, text_);
    mirror_.Paint(canvas, {mirror_.WholeWindow()}, true);
    buffer_.CopyTo(window_dc, client);
  } else {
    // Changes that no handler's end painted yet are composed first; the rest is exposure, which
    // the back buffer holds.
    if (paint_wanted_) {
      paint_wanted_ = false;
      const std::vector<view::PixelRect> areas = mirror_.TakeDamage();
      Canvas canvas(buffer_, text_);
      if (!areas.empty()) mirror_.Paint(canvas, areas, false);
    }
    buffer_.CopyTo(window_dc, paint.rcPaint);
  }
  EndPaint(window_, &paint);
  view::PaintLog& log = mirror_.Log();
  if (whole && log.Enabled()) {
    // The paint has reached the screen once the GDI calls of this thread are flushed.
    GdiFlush();
    log.Flushed(true);
  }
}

void SignWindow::Mouse(UINT message, WPARAM wparam) {
  // Ticks that are due but wait behind input run first: WM_TIMER comes only when no input
  // waits, so a fast drag would otherwise stop the clock.
  mirror_.RunDueTimers();
  const POINT at = MessagePoint();
  const int shift = ShiftOf(wparam);
  if (message == WM_MOUSEMOVE) {
    mirror_.SeeHeldButtons(view::FormsBits(wparam, kHeldButtons));
    mirror_.Move(at.x, at.y, shift);
    return;
  }
  for (const ButtonMessage& button : kButtonMessages) {
    if (button.message != message) continue;
    if (button.press) {
      // A press captures the mouse: the window gets every mouse message up to the release of
      // the last held button, wherever the pointer goes. Capture needs no activation.
      if (GetCapture() != window_) SetCapture(window_);
      mirror_.Press(button.button, at.x, at.y, static_cast<std::uint32_t>(GetMessageTime()), shift);
      return;
    }
    if (view::FormsBits(wparam, kHeldButtons) == 0 && GetCapture() == window_) {
      // The mirror ends its capture with this release itself.
      releasing_capture_ = true;
      ReleaseCapture();
      releasing_capture_ = false;
    }
    mirror_.Release(button.button, at.x, at.y, shift);
    return;
  }
}

void SignWindow::Moved(const WINDOWPOS& place) {
  if (place.flags & SWP_NOMOVE) return;
  // A minimized window is parked far off the screens and a maximized one fills its monitor:
  // neither is a place the user chose for the sign.
  if (IsIconic(window_) || IsZoomed(window_)) return;
  // A handler's moves reach the window before any message is handled, so a reported place is
  // either our own move or the desktop's.
  mirror_.SeeReportedPlace(place.x, place.y);
}

void SignWindow::ColoursChanged() {
  if (!text_.ReadColours()) return;
  recompose_ = true;
  InvalidateRect(window_, nullptr, FALSE);
  UpdateWindow(window_);
}

LRESULT CALLBACK SignWindow::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    auto* creator = static_cast<SignWindow*>(create->lpCreateParams);
    // The messages of creation come before CreateWindowExW returns the handle.
    creator->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creator));
  }
  auto* self = reinterpret_cast<SignWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT SignWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      Mouse(message, wparam);
      return 0;
    case WM_MOUSEACTIVATE:
      // A click on the sign leaves the active window active; the click itself still comes.
      return MA_NOACTIVATE;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_TIMER:
      mirror_.TimerFired(timers_.Fired(wparam));
      return 0;
    case WM_CAPTURECHANGED:
      // Taken by someone else while a button was held (the secure desktop of Ctrl+Alt+Del or a
      // screen lock, a UAC prompt, a message box): the release will go elsewhere.
      if (!releasing_capture_) mirror_.CaptureLost();
      return 0;
    case WM_CANCELMODE:
      // Asks the window to end whatever mode it is in; the capture goes with it.
      if (GetCapture() == window_) ReleaseCapture();
      return 0;
    case WM_WINDOWPOSCHANGED:
      Moved(*reinterpret_cast<const WINDOWPOS*>(lparam));
      break;
    case WM_DISPLAYCHANGE:
      mirror_.ScreensChanged();
      break;
    case WM_SETTINGCHANGE:
      if (wparam == SPI_SETWORKAREA) mirror_.ScreensChanged();
      if (wparam == SPI_SETHIGHCONTRAST) ColoursChanged();
      break;
    case WM_SYSCOLORCHANGE:
      ColoursChanged();
      break;
    case WM_GETDPISCALEDSIZE: {
      // The size the form has at the new DPI, to the pixel, so that the suggestion of
      // WM_DPICHANGED and the sign agree and a drag across monitors does not flip between them.
      const view::Scales now = mirror_.CurrentScales();
      const auto dpi = static_cast<double>(wparam);
      const view::PixelRect at = view::FormPixels(DisplayScale(now.places_dpi), DisplayScale(dpi))
                                     .Window(mirror_.GetForm());
      auto* size = reinterpret_cast<SIZE*>(lparam);
      size->cx = at.w;
      size->cy = at.h;
      return TRUE;
    }
    case WM_DPICHANGED:
      DpiChanged(LOWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return 0;
    case WM_DESTROY:
      // Closed by the desktop: the message loop ends, and nothing is saved.
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace platform::win32
