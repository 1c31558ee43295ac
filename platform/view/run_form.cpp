#include "platform/view/run_form.h"

#include <cstdlib>

#include "platform/app/app.h"

namespace platform::view {
namespace {

// The message loop's services for the form's handlers: the view's loop, with the window kept
// where the handlers put it.
class MirrorBackend final : public AppBackend {
 public:
  explicit MirrorBackend(DesktopLoop& loop) : loop_(loop) {}

  void SetMirror(FormMirror* mirror) { mirror_ = mirror; }

  void DoEvents() override {
    // The move that the yielding handler left waiting is made before other events are handled.
    if (mirror_ != nullptr) mirror_->ApplyPendingMove();
    loop_.DoEvents();
  }
  [[noreturn]] void End(int status) override {
    loop_.End(status);
    std::abort();  // a backend's End never returns
  }
  int MsgBox(const Text& prompt, int style, const Text& title) override {
    // A box is about the sign, which shows first, where the handler has just put it.
    if (mirror_ != nullptr) {
      mirror_->ReleaseShow();
      mirror_->ApplyPendingMove();
    }
    return loop_.MsgBox(prompt, style, title);
  }
  std::vector<ScreenArea> Screens() override {
    return mirror_ != nullptr ? mirror_->Screens() : std::vector<ScreenArea>{};
  }

 private:
  DesktopLoop& loop_;
  FormMirror* mirror_ = nullptr;
};

}  // namespace

int RunForm(Form& form, DesktopLoop& loop, const std::function<FormMirror&()>& make_window) {
  MirrorBackend backend(loop);
  AppBackend* previous = SetAppBackend(&backend);
  FormMirror* mirror = nullptr;
  RunHandler(form.Caption(), [&] { mirror = &make_window(); });
  backend.SetMirror(mirror);
  mirror->Start();
  // Form_Load makes the window visible itself, through Form::Show(); the window shows once
  // Form_Load has put the form in its remembered place.
  mirror->HoldShow();
  mirror->Run([&form] { form.Form_Load(); });
  mirror->ReleaseShow();
  const int status = loop.Run();
  backend.SetMirror(nullptr);
  SetAppBackend(previous);
  return status;
}

}  // namespace platform::view
