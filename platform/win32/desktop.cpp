// The desktop view's entry on Windows.
#include "platform/win32/desktop.h"

#include <windows.h>

#include <memory>

#include "platform/view/paint_log.h"
#include "platform/view/run_form.h"
#include "platform/win32/sign_window.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

class Win32Loop final : public view::DesktopLoop {
 public:
  // The window that message boxes belong to.
  void SetOwner(HWND owner) { owner_ = owner; }

  void DoEvents() override {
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

  [[noreturn]] void End(int status) override {
    // The process goes at once: no handler, no destructor and no exit routine runs, and no
    // buffer of an interrupted call is written over what a nested call wrote. The system closes
    // the window and the open files.
    GdiFlush();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    ExitProcess(static_cast<UINT>(status));  // not reached: TerminateProcess ends this thread
  }

  int MsgBox(const Text& prompt, int style, const Text& title) override {
    // Owned by the sign, the box keeps input from it until it is closed; its timers tick on.
    HWND owner = owner_ != nullptr && IsWindowVisible(owner_) ? owner_ : nullptr;
    return MessageBoxW(owner, Wide(prompt), Wide(title),
                       static_cast<UINT>(style) | MB_SETFOREGROUND);
  }

  int Run() override {
    // Runs until the desktop closes the window, which saves nothing: the sign ends the program
    // itself on a double-click.
    MSG message{};
    while (!quit_requested_) {
      const BOOL got = GetMessageW(&message, nullptr, 0, 0);
      if (got == 0) break;
      if (got == -1) return 1;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    return 0;
  }

 private:
  HWND owner_ = nullptr;
  bool quit_requested_ = false;
};

}  // namespace

DesktopRun RunOnDesktop(Form& form) {
  // DLLs that the program loads by name come from the system folder alone, never from the
  // program's folder, where anyone who can leave a file beside the exe (a Downloads folder)
  // could plant one. (The DLLs that the imports bring are kept to the system folder by the exe's
  // load configuration, see load_config.c.)
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  // A message box draws with the theme's DLL, whose import of msimg32 is resolved as the box
  // comes up. Windows resolves it by the default directories just set; a loader that searches
  // the program's folder first all the same (wine's) finds the one loaded from the system folder
  // now, since a DLL of that module name already loaded is used ("Dynamic-Link Library Search
  // Order" in Microsoft's documentation).
  LoadLibraryExW(L"msimg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  view::PaintLog log;
  Win32Loop loop;
  std::unique_ptr<SignWindow> window;
  const int status = view::RunForm(form, loop, [&]() -> view::FormMirror& {
    window = std::make_unique<SignWindow>(form, log);
    loop.SetOwner(window->Handle());
    return window->Mirror();
  });
  return DesktopRun{true, status, {}};
}

}  // namespace platform::win32
