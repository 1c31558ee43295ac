/*
 * Forwards each app service to the installed backend, or to a headless one that ignores yields,
 * exits at once and writes message boxes to stderr as "title: prompt". SetAppBackend swaps the
 * shared pointer that every service call reads. ReportRuntimeError shows a stop box, then ends
 * with status 1.
 */
#include "platform/app/app.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

// Without a display there is nothing to dispatch, and a message box goes to stderr.
class HeadlessBackend final : public AppBackend {
 public:
  void DoEvents() override {}

  [[noreturn]] void End(int status) override { std::_Exit(status); }

  int MsgBox(const Text& prompt, int /*style*/, const Text& title) override {
    std::fprintf(stderr, "%s: %s\n", ToUtf8(title).c_str(), ToUtf8(prompt).c_str());
    return kMsgBoxOk;
  }
};

HeadlessBackend headless_backend;
AppBackend* current_backend = &headless_backend;

}  // namespace

AppBackend* SetAppBackend(AppBackend* backend) {
  AppBackend* previous = current_backend;
  current_backend = backend != nullptr ? backend : &headless_backend;
  // The headless backend is reported as nullptr, so passing the returned value back to
  // SetAppBackend restores whichever backend was there before.
  return previous == &headless_backend ? nullptr : previous;
}

void DoEvents() { current_backend->DoEvents(); }

void End(int status) {
  current_backend->End(status);
  std::abort();  // a backend's End never returns
}

int MsgBox(const Text& prompt, int style, const Text& title) {
  return current_backend->MsgBox(prompt, style, title);
}

std::vector<ScreenArea> Screens() { return current_backend->Screens(); }

void ReportRuntimeError(const Text& caption, const std::exception& error) {
  MsgBox(FromUtf8(error.what()), kMsgBoxStop, caption);
  End(1);
}

}  // namespace platform
