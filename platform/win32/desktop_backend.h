// The message loop's services on the Windows desktop: DoEvents, End, the message box and the
// screens.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/app/app.h"
#include "platform/forms/display_scale.h"

namespace platform::win32 {

class DesktopBackend final : public AppBackend {
 public:
  // `scale` is the window's, which follows its monitor.
  explicit DesktopBackend(const DisplayScale& scale) : scale_(scale) {}

  // The window that message boxes belong to, or nullptr.
  void SetOwner(HWND owner) { owner_ = owner; }
  // Runs before each yield and message box: a handler's waiting move is made before other
  // messages are handled.
  void SetBeforeYield(std::function<void()> before_yield) {
    before_yield_ = std::move(before_yield);
  }
  // True once the desktop has asked the program to quit (the window was closed from outside).
  bool QuitRequested() const { return quit_requested_; }

  void DoEvents() override;
  [[noreturn]] void End(int status) override;
  int MsgBox(const Text& prompt, int style, const Text& title) override;
  std::vector<ScreenArea> Screens() override;

 private:
  const DisplayScale& scale_;
  HWND owner_ = nullptr;
  std::function<void()> before_yield_;
  bool quit_requested_ = false;
};

}  // namespace platform::win32
