#include "platform/win32/desktop_backend.h"

#include "platform/view/form_pixels.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

// The part of each monitor that windows may use: less the task bar and the desktop toolbars
// that stand over it always on top, under which the sign could be neither seen nor reached.
// The main monitor comes first.
BOOL CALLBACK AddScreen(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto& areas = *reinterpret_cast<std::vector<RECT>*>(data);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  if (info.dwFlags & MONITORINFOF_PRIMARY) {
    areas.insert(areas.begin(), info.rcWork);
  } else {
    areas.push_back(info.rcWork);
  }
  return TRUE;
}

}  // namespace

void DesktopBackend::DoEvents() {
  if (before_yield_) before_yield_();
  MSG message{};
  while (!quit_requested_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Left for the message loop, which ends when the handler that yielded returns.
      quit_requested_ = true;
      break;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void DesktopBackend::End(int status) {
  // The process goes at once: no handler, no destructor and no exit routine runs, and no buffer
  // of an interrupted call is written over what a nested call wrote. The system closes the
  // window and the open files.
  GdiFlush();
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
  ExitProcess(static_cast<UINT>(status));  // not reached: TerminateProcess ends this thread
}

int DesktopBackend::MsgBox(const Text& prompt, int style, const Text& title) {
  // The box comes up over the sign where the handler has just put it.
  if (before_yield_) before_yield_();
  // Owned by the sign, the box keeps input from it until it is closed; its timers tick on.
  HWND owner = owner_ != nullptr && IsWindowVisible(owner_) ? owner_ : nullptr;
  return MessageBoxW(owner, Wide(prompt), Wide(title), static_cast<UINT>(style) | MB_SETFOREGROUND);
}

std::vector<ScreenArea> DesktopBackend::Screens() {
  std::vector<RECT> areas;
  EnumDisplayMonitors(nullptr, nullptr, AddScreen, reinterpret_cast<LPARAM>(&areas));
  const view::FormPixels pixels(scale_);
  std::vector<ScreenArea> screens;
  for (const RECT& area : areas) {
    screens.push_back(pixels.Screen(
        view::PixelRect{area.left, area.top, area.right - area.left, area.bottom - area.top}));
  }
  return screens;
}

}  // namespace platform::win32
