#include "platform/win32/sign_window.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "platform/app/app.h"
#include "platform/forms/reachable_place.h"
#include "platform/win32/readable_text.h"
#include "platform/win32/screen_dpi.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kClassName[] = L"OrvantaSign";

// The mouse's button messages as the router takes them.
struct ButtonMessage {
  UINT message;
  MouseAction action;
  int button;
};
constexpr ButtonMessage kButtonMessages[] = {
    {WM_LBUTTONDOWN, MouseAction::kPress, kLeftButton},
    {WM_RBUTTONDOWN, MouseAction::kPress, kRightButton},
    {WM_MBUTTONDOWN, MouseAction::kPress, kMiddleButton},
    {WM_LBUTTONDBLCLK, MouseAction::kDoubleClick, kLeftButton},
    {WM_RBUTTONDBLCLK, MouseAction::kDoubleClick, kRightButton},
    {WM_MBUTTONDBLCLK, MouseAction::kDoubleClick, kMiddleButton},
    {WM_LBUTTONUP, MouseAction::kRelease, kLeftButton},
    {WM_RBUTTONUP, MouseAction::kRelease, kRightButton},
    {WM_MBUTTONUP, MouseAction::kRelease, kMiddleButton},
    {WM_MOUSEMOVE, MouseAction::kMove, 0},
};

RECT ToRect(const view::PixelRect& area) {
  return RECT{area.x, area.y, area.x + area.w, area.y + area.h};
}

int HeldButtons(WPARAM key_state) {
  int buttons = 0;
  if (key_state & MK_LBUTTON) buttons |= kLeftButton;
  if (key_state & MK_RBUTTON) buttons |= kRightButton;
  if (key_state & MK_MBUTTON) buttons |= kMiddleButton;
  return buttons;
}

int ShiftOf(WPARAM key_state) {
  int shift = 0;
  if (key_state & MK_SHIFT) shift |= kShiftKey;
  if (key_state & MK_CONTROL) shift |= kCtrlKey;
  if (GetKeyState(VK_MENU) < 0) shift |= kAltKey;
  return shift;
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  if (GetClassInfoExW(instance, kClassName, &window_class)) return;
  window_class.cbSize = sizeof window_class;
  // CS_DBLCLKS: the system turns a second click within its double-click time and area into a
  // double-click message in place of the second press.
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);
}

}  // namespace

SignWindow::SignWindow(Form& form, DisplayScale& scale, view::PaintLog& paint_log,
                       std::function<void(UINT_PTR)> on_timer, std::function<void()> before_input)
    : form_(form),
      scale_(scale),
      paint_log_(paint_log),
      pixels_(scale),
      on_timer_(std::move(on_timer)),
      before_input_(std::move(before_input)),
      router_(form) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(instance, Procedure);
  const RECT place = PlaceInPixels();
  // A popup has no frame, title bar or system buttons; a tool window gets no task-bar button.
  // The window procedure learns the handle with the first message of creation; a creation that
  // fails later still returns none.
  HWND made = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, Wide(form.Caption()), WS_POPUP,
                              place.left, place.top, place.right - place.left,
                              place.bottom - place.top, nullptr, nullptr, instance, this);
  if (made == nullptr) throw RuntimeError("The sign's window cannot be created.");
  window_ = made;
  // The scale so far was the main monitor's; the window may stand on another.
  const int dpi = WindowDpi(window_);
  if (dpi != static_cast<int>(scale_.Dpi())) {
    ScaleTo(dpi);
    MoveTo(PlaceInPixels());
  }
}

SignWindow::~SignWindow() {
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (back_dc_ != nullptr) {
    SelectObject(back_dc_, back_dc_default_);
    if (back_dc_font_ != nullptr) SelectObject(back_dc_, back_dc_font_);
    DeleteDC(back_dc_);
  }
  if (back_bitmap_ != nullptr) DeleteObject(back_bitmap_);
  if (picture_dc_ != nullptr) {
    if (picture_dc_default_ != nullptr) SelectObject(picture_dc_, picture_dc_default_);
    DeleteDC(picture_dc_);
  }
  if (big_icon_ != nullptr) DestroyIcon(big_icon_);
  if (small_icon_ != nullptr) DestroyIcon(small_icon_);
}

RECT SignWindow::PlaceInPixels() const { return ToRect(pixels_.Window(form_)); }

RECT SignWindow::LabelBox(const Label& label, float top) const {
  return ToRect(pixels_.LabelBox(label, top));
}

void SignWindow::ShowForm() {
  TakePicture();
  TakeIcon();
  SetWindowTextW(window_, Wide(form_.Caption()));
  move_pending_ = false;
  // The window stands exactly at its place, also partly off the screen: Windows does not move
  // a popup onto the screen. It is shown by SetWindowPos, not ShowWindow: the first ShowWindow
  // of a program takes the show state of its shortcut or `start /min`, which would minimize or
  // maximize a sign that has neither a task-bar entry to restore it from nor a frame.
  const RECT place = PlaceInPixels();
  SetWindowPos(window_, HWND_TOP, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_SHOWWINDOW);
  // The first paint is done before this returns.
  UpdateWindow(window_);
}

void SignWindow::FollowForm() {
  move_pending_ = true;
  if (handlers_running_ == 0) ApplyPendingMove();
}

void SignWindow::ApplyPendingMove() {
  if (!move_pending_) return;
  move_pending_ = false;
  MoveTo(PlaceInPixels());
}

void SignWindow::MoveTo(const RECT& place) {
  SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SignWindow::RunFormHandler(const std::function<void()>& handler) {
  // A handler that sets Left, then Top, would otherwise move the window twice, each move a
  // synchronous round through the desktop; during a fast drag those moves would keep the
  // message queue so full of input that the clock's timer and paints (both of low priority)
  // would wait. The form's values change exactly and in order all the same.
  ++handlers_running_;
  RunHandler(form_.Caption(), handler);
  --handlers_running_;
  if (handlers_running_ > 0) return;
  ApplyPendingMove();
  // WM_PAINT comes only when no other message waits, so the changed labels are painted now.
  if (paint_pending_) {
    paint_pending_ = false;
    UpdateWindow(window_);
  }
}

void SignWindow::DamageLabel(const Label& label, float top) {
  RECT client{};
  GetClientRect(window_, &client);
  const RECT box = LabelBox(label, top);
  RECT area{};
  // Only the label's old and new boxes are painted again, not the whole window.
  if (IntersectRect(&area, &box, &client)) {
    InvalidateRect(window_, &area, FALSE);
    paint_pending_ = true;
  }
}

void SignWindow::TakePicture() {
  const std::span<const std::uint8_t> gif = form_.Picture();
  if (gif.data() == picture_source_ && picture_dc_ != nullptr) return;
  // Decoded when the form is shown, so that a damaged picture is reported by the handler that
  // showed it.
  Picture decoded(gif, scale_);
  picture_source_ = gif.data();
  if (picture_dc_ == nullptr) picture_dc_ = CreateCompatibleDC(nullptr);
  // The old bitmap leaves the DC before it is deleted.
  if (picture_dc_default_ != nullptr) {
    SelectObject(picture_dc_, picture_dc_default_);
    picture_dc_default_ = nullptr;
  }
  picture_ = std::move(decoded);
  if (!picture_.Empty()) picture_dc_default_ = SelectObject(picture_dc_, picture_.Bitmap());
  InvalidateRect(window_, nullptr, FALSE);
}

void SignWindow::TakeIcon() {
  const std::span<const std::uint8_t> ico = form_.Icon();
  if (ico.data() == icon_source_) return;
  icon_source_ = ico.data();
  HICON big = IconFromIco(ico, GetSystemMetrics(SM_CXICON));
  HICON small = IconFromIco(ico, GetSystemMetrics(SM_CXSMICON));
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  if (big_icon_ != nullptr) DestroyIcon(big_icon_);
  if (small_icon_ != nullptr) DestroyIcon(small_icon_);
  big_icon_ = big;
  small_icon_ = small;
}

void SignWindow::FitBackBuffer(HDC window_dc, int width, int height) {
  if (back_dc_ != nullptr && width == back_width_ && height == back_height_) return;
  if (back_dc_ == nullptr) {
    back_dc_ = CreateCompatibleDC(window_dc);
    back_dc_font_ = GetCurrentObject(back_dc_, OBJ_FONT);
    // Labels are drawn as letters only, over whatever lies beneath.
    SetBkMode(back_dc_, TRANSPARENT);
  }
  HBITMAP bitmap = CreateCompatibleBitmap(window_dc, std::max(1, width), std::max(1, height));
  HGDIOBJ previous = SelectObject(back_dc_, bitmap);
  if (back_bitmap_ == nullptr) {
    back_dc_default_ = previous;
  } else {
    DeleteObject(back_bitmap_);
  }
  back_bitmap_ = bitmap;
  back_width_ = width;
  back_height_ = height;
}

int SignWindow::Compose(HRGN area) {
  SelectClipRgn(back_dc_, area);
  RECT bounds{};
  GetRgnBox(area, &bounds);
  FillRect(back_dc_, &bounds, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (!picture_.Empty()) {
    // From the top-left corner, already at the screen's scale; what lies beyond the window is
    // cut off.
    BitBlt(back_dc_, 0, 0, picture_.Width(), picture_.Height(), picture_dc_, 0, 0, SRCCOPY);
  }
  // The theme's button text, unless the theme (a dark high-contrast one) makes it vanish on the
  // white ground.
  SetTextColor(back_dc_, ReadableOnWhite(GetSysColor(COLOR_BTNTEXT)));
  int labels_drawn = 0;
  for (const Label* label : form_.Labels()) {
    RECT box = LabelBox(*label, label->Top());
    if (!RectInRegion(area, &box)) continue;
    const Text& text = label->Caption();
    // At the label's own size where the text fits its box there, else at the largest smaller
    // size at which it does (a 12-hour time whose "PM" would fall off the box).
    LabelMeasurer measurer(back_dc_, fonts_, *label);
    const int pixels = fitted_sizes_.Pixels(
        label, measurer, text, view::PixelSize{box.right - box.left, box.bottom - box.top},
        scale_.FontPixels(label->Font().points),
        scale_.FontPixels(view::LabelFit::kSmallestPoints));
    SelectObject(back_dc_, fonts_.FontOf(*label, pixels));
    // The system's own layout for a fixed box: from the box's corner, broken at blanks, cut off
    // at the box's edges. Each label is drawn once per paint, so no letter is drawn twice over
    // itself.
    DrawTextW(back_dc_, Wide(text), static_cast<int>(text.size()), &box,
              DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
    ++labels_drawn;
  }
  SelectClipRgn(back_dc_, nullptr);
  // The label fonts are deleted when the scale changes, so none stays selected.
  SelectObject(back_dc_, back_dc_font_);
  return labels_drawn;
}

void SignWindow::Paint() {
  RECT client{};
  GetClientRect(window_, &client);
  HRGN area = CreateRectRgn(0, 0, 0, 0);
  const int kind = GetUpdateRgn(window_, area, FALSE);
  PAINTSTRUCT paint{};
  HDC window_dc = BeginPaint(window_, &paint);
  const bool new_buffer =
      back_dc_ == nullptr || client.right != back_width_ || client.bottom != back_height_;
  FitBackBuffer(window_dc, client.right, client.bottom);
  // A new back buffer holds nothing yet, so it is composed whole.
  bool full = new_buffer || kind == NULLREGION || kind == ERROR;
  if (full) {
    SetRectRgn(area, 0, 0, client.right, client.bottom);
  } else {
    RECT bounds{};
    GetRgnBox(area, &bounds);
    full = kind == SIMPLEREGION && EqualRect(&bounds, &client);
  }
  const int labels_drawn = Compose(area);
  DeleteObject(area);
  BitBlt(window_dc, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
         paint.rcPaint.bottom - paint.rcPaint.top, back_dc_, paint.rcPaint.left, paint.rcPaint.top,
         SRCCOPY);
  EndPaint(window_, &paint);
  paint_log_.Paint(full, labels_drawn);
  if (paint_log_.Enabled()) {
    // The paint has reached the screen once the GDI calls of this thread are flushed.
    GdiFlush();
    paint_log_.Flushed(full);
  }
}

void SignWindow::Mouse(MouseAction action, int button, WPARAM key_state) {
  const bool pressing = action == MouseAction::kPress || action == MouseAction::kDoubleClick;
  // A press captures the mouse: its window gets every mouse message up to the release of the
  // last held button, wherever the pointer goes.
  if (pressing && GetCapture() != window_) SetCapture(window_);
  // From the pointer's place on the screen and the window's place in the model: the events of
  // a drag that has just moved the window then agree with the model, whatever the system has
  // done with the window meanwhile.
  const DWORD at = GetMessagePos();
  const view::FormPoint point = pixels_.PointerAt(form_, GET_X_LPARAM(at), GET_Y_LPARAM(at));
  const int shift = ShiftOf(key_state);
  const int buttons = action == MouseAction::kMove ? HeldButtons(key_state) : button;
  if (action == MouseAction::kRelease && HeldButtons(key_state) == 0 && GetCapture() == window_) {
    // The router ends its capture with this release itself.
    releasing_capture_ = true;
    ReleaseCapture();
    releasing_capture_ = false;
  }
  RunFormHandler([&] { router_.Deliver(action, buttons, shift, point.x, point.y); });
}

void SignWindow::CaptureLost() {
  // Taken by someone else while a button was held (the secure desktop of Ctrl+Alt+Del or a
  // screen lock, a UAC prompt, a message box): the release will go elsewhere, so the router
  // lets go of what it holds now, and the sign no longer follows the pointer.
  RunFormHandler([this] { router_.CaptureLost(); });
}

void SignWindow::ScreensChanged() {
  // A monitor unplugged, a resolution lowered or a task bar grown may leave the sign where no
  // one can see or reach it.
  RunFormHandler([this] { KeepFormReachable(form_, Screens()); });
}

void SignWindow::Moved(const WINDOWPOS& place) {
  if (place.flags & SWP_NOMOVE) return;
  // A minimized window is parked far off the screens and a maximized one fills its monitor:
  // neither is a place the user chose for the sign.
  if (IsIconic(window_) || IsZoomed(window_)) return;
  // A handler's moves reach the window before any message is handled, so a reported place is
  // either our own move or the desktop's.
  pixels_.SeeReportedPlace(form_, place.x, place.y);
}

void SignWindow::ScaleTo(int dpi) {
  if (dpi == static_cast<int>(scale_.Dpi())) return;
  scale_ = DisplayScale(dpi);
  fonts_.Forget();
  // A picture already shown is drawn anew at the new size once, here, rather than stretched at
  // each paint.
  if (picture_dc_ != nullptr) {
    picture_source_ = nullptr;
    RunHandler(form_.Caption(), [this] { TakePicture(); });
  }
  InvalidateRect(window_, nullptr, FALSE);
}

void SignWindow::DpiChanged(int dpi, const RECT& suggested) {
  ScaleTo(dpi);
  // The desktop suggests a place that keeps the window under the pointer on the monitor it is
  // moving to; the size is the form's at the new scale.
  const RECT size = PlaceInPixels();
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, size.right - size.left,
               size.bottom - size.top, SWP_NOZORDER | SWP_NOACTIVATE);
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
  for (const ButtonMessage& button : kButtonMessages) {
    if (button.message != message) continue;
    before_input_();
    Mouse(button.action, button.button, wparam);
    return 0;
  }
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_TIMER:
      on_timer_(wparam);
      return 0;
    case WM_CAPTURECHANGED:
      if (!releasing_capture_) CaptureLost();
      return 0;
    case WM_CANCELMODE:
      // Asks the window to end whatever mode it is in; the capture goes with it.
      if (GetCapture() == window_) ReleaseCapture();
      return 0;
    case WM_WINDOWPOSCHANGED:
      Moved(*reinterpret_cast<const WINDOWPOS*>(lparam));
      break;
    case WM_DISPLAYCHANGE:
      ScreensChanged();
      break;
    case WM_SETTINGCHANGE:
      if (wparam == SPI_SETWORKAREA) ScreensChanged();
      break;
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
