// Does to a running sign's window what the system or the user's shell may do to it from
// outside, as named by the one argument:
//   cancel-mode       ask it to cancel its mode, which ends its mouse capture (as a screen
//                     lock or a UAC prompt does while a button is held)
//   move-off          move it where no screen shows it (as a desktop might)
//   display-change    tell it that the screens changed
//   work-area-change  tell it that the usable area of the screens changed
//   focus-elsewhere   check that it is not the foreground window: exits with 3 when it is
// Exits with 0 when it found the window, 1 when not, 2 for an unknown argument.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  HWND sign = FindWindowW(L"OrvantaSign", nullptr);
  if (sign == nullptr) return 1;
  const wchar_t* action = argv[1];
  if (std::wcscmp(action, L"cancel-mode") == 0) {
    SendMessageW(sign, WM_CANCELMODE, 0, 0);
  } else if (std::wcscmp(action, L"move-off") == 0) {
    SetWindowPos(sign, nullptr, 20000, 20000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (std::wcscmp(action, L"display-change") == 0) {
    SendMessageW(sign, WM_DISPLAYCHANGE, 24, MAKELPARAM(1280, 1024));
  } else if (std::wcscmp(action, L"work-area-change") == 0) {
    SendMessageW(sign, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  } else if (std::wcscmp(action, L"focus-elsewhere") == 0) {
    return GetForegroundWindow() == sign ? 3 : 0;
  } else {
    return 2;
  }
  return 0;
}
