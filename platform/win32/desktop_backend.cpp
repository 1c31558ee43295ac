#include "platform/win32/desktop_backend.h"

#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

BOOL CALLBACK AddScreen(HMONITOR, HDC, LPRECT area, LPARAM data) {
  reinterpret_cast<std::vector<RECT>*>(data)->push_back(*area);
  return TRUE;
}

}  // namespace

void DesktopBackend::DoEvents() {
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
  // Owned by the sign, the box keeps input from it until it is closed; its timers tick on.
  HWND owner = owner_ != nullptr && IsWindowVisible(owner_) ? owner_ : nullptr;
  return MessageBoxW(owner, Wide(prompt), Wide(title), static_cast<UINT>(style) | MB_SETFOREGROUND);
}

std::vector<ScreenArea> DesktopBackend::Screens() {
  std::vector<RECT> areas;
  EnumDisplayMonitors(nullptr, nullptr, AddScreen, reinterpret_cast<LPARAM>(&areas));
  std::vector<ScreenArea> screens;
  for (const RECT& area : areas) {
    screens.push_back(ScreenArea{static_cast<float>(scale_.ToTwips(area.left)),
                                 static_cast<float>(scale_.ToTwips(area.top)),
                                 static_cast<float>(scale_.ToTwips(area.right - area.left)),
                                 static_cast<float>(scale_.ToTwips(area.bottom - area.top)),
                                 static_cast<float>(scale_.TwipsPerPixel())});
  }
  return screens;
}

}  // namespace platform::win32
