#include "platform/wayland/desktop.h"

#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <memory>

#include "platform/view/clocks.h"
#include "platform/view/paint_log.h"
#include "platform/view/run_form.h"
#include "platform/wayland/message_box.h"
#include "platform/wayland/sign_window.h"
#include "platform/wayland/text_painter.h"
#include "platform/wayland/wayland_globals.h"

namespace platform::wayland {
namespace {

class WaylandLoop final : public view::DesktopLoop {
 public:
  WaylandLoop(WaylandGlobals& globals, WaylandText& text) : globals_(globals), text_(text) {}

  void SetWindow(SignWindow* window) { window_ = window; }

  void DoEvents() override {
    Present();
    if (!globals_.Dispatch(0)) return;
    Present();
    wl_display_flush(globals_.Display());
  }

  [[noreturn]] void End(int status) override {
    // Requests still buffered (the last moves and paints) reach the compositor; then the
    // process goes at once, as on X11: no handler or destructor runs, and the compositor
    // removes the surfaces with the connection.
    wl_display_flush(globals_.Display());
    _exit(status);
  }

  int MsgBox(const Text& prompt, int style, const Text& title) override {
    return RunMessageBox(globals_, text_, prompt, style, title, [this] { Present(); });
  }

  int Run() override {
    view::SteadyClock& clock = view::SystemSteadyClock();
    for (;;) {
      Present();
      // The compositor would not show the sign any more: as when a desktop closes the window,
      // the program ends and saves nothing.
      if (window_->ClosedForGood()) return 0;
      std::optional<std::int64_t> timeout = window_->Mirror().NextDue();
      if (timeout) *timeout -= clock.NowNanoseconds();
      if (!globals_.Dispatch(timeout)) {
        std::fprintf(stderr, "orvanta: the Wayland display closed the connection\n");
        return 1;
      }
      window_->Mirror().RunDueTimers();
    }
  }

 private:
  void Present() {
    if (window_ != nullptr) window_->Present();
  }

  WaylandGlobals& globals_;
  WaylandText& text_;
  SignWindow* window_ = nullptr;
};

}  // namespace

DesktopRun RunOnDesktop(Form& form) {
  DesktopRun run;
  const std::unique_ptr<WaylandGlobals> globals = WaylandGlobals::Connect(run.why_not);
  if (!globals) return run;
  WaylandText text;
  view::PaintLog log;
  WaylandLoop loop(*globals, text);
  std::unique_ptr<SignWindow> window;
  run.started = true;
  run.status = view::RunForm(form, loop, [&]() -> view::FormMirror& {
    window = std::make_unique<SignWindow>(*globals, form, text, log);
    loop.SetWindow(window.get());
    return window->Mirror();
  });
  return run;
}

}  // namespace platform::wayland
