// The sign on the X11 desktop: a borderless toolkit window, painted through a back buffer,
// that is the form mirror's surface. It places and paints the window as the mirror says, runs
// its timers on timerfds, and turns the pointer's events and the display's reports into calls
// of the mirror.
#pragma once

#include <FL/Fl_Window.H>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/forms/form.h"
#include "platform/picture/scaled_picture.h"
#include "platform/view/desktop_surface.h"
#include "platform/view/form_mirror.h"
#include "platform/view/paint_log.h"
#include "platform/x11/screen_changes.h"
#include "platform/x11/text_painter.h"
#include "platform/x11/timer_fds.h"
#include "platform/x11/window_buffers.h"

namespace platform::x11 {

class SignWindow final : public Fl_Window, public view::DesktopSurface {
 public:
  // The display must be open. Throws platform::RuntimeError when the system gives no timers.
  SignWindow(Form& form, double dpi, X11Text& text, view::PaintLog& log);
  ~SignWindow() override;
  SignWindow(const SignWindow&) = delete;
  SignWindow& operator=(const SignWindow&) = delete;

  view::FormMirror& Mirror() { return mirror_; }

  // view::DesktopSurface
  void ShowWindow(const view::PixelRect& place, const view::WindowLook& look) override;
  void MoveWindow(const view::PixelRect& place) override;
  void PaintWanted() override;
  void ArmTimer(int slot, std::int64_t due_ns) override { timers_.Arm(slot, due_ns); }
  void DisarmTimer(int slot) override { timers_.Disarm(slot); }
  std::vector<view::PixelRect> UsableAreas() override;
  view::DoubleClickRule ReadDoubleClickRule() override;
  view::PixelSize MeasureLabel(const Label& label, std::u16string_view text, int pixels,
                               int width) override;

  // Fl_Window
  int handle(int event) override;
  void flush() override;

 protected:
  void draw() override;

 private:
  class Canvas;

  view::PixelRect WholeWindow() const { return view::PixelRect{0, 0, w(), h()}; }
  void TakeIcon(std::span<const std::uint8_t> ico);
  // Asks the window manager to keep the sign off the task bar and the pager, on every desktop,
  // and never to give it the keyboard: it has no use for keys.
  void AskForDesktopWidgetState();
  // Sends the window to x, y (pixels) and remembers the request, so that the display's report
  // of that move is not taken for a move that someone else made.
  void MoveTo(int x, int y);
  // Looks at each event before the toolkit does: the window's place as the display reports it.
  static int SeeDisplayEvent(void* event, void* window);
  void SeePlace(bool from_window_manager, int x, int y, unsigned long serial);
  // Asks the display where the window stands, after moves that nobody reported on.
  static void CheckPlace(void* window);
  // FLTK merges pointer motion and drops a merged move when a button event follows, which
  // carries the new place itself; the handlers expect the move first.
  void CatchUpMove();
  void Moved();

  X11Text& text_;
  view::FormMirror mirror_;
  TimerFds timers_;
  std::unique_ptr<WindowBuffers> buffers_;  // made with the first picture or paint
  picture::ScaledPicture picture_;
  const std::uint8_t* icon_source_ = nullptr;
  // A sign that no screen shows any more goes where the user can reach it.
  ScreenChanges screen_changes_;

  // The request number of our last move, and whether the window is a child of the root window
  // (no window manager has put a frame around it), so that its reported place is on the screen.
  unsigned long last_move_request_ = 0;
  bool parent_is_root_ = true;
  // The pointer's place on the screen at the last move delivered.
  int last_move_x_root_ = -1;
  int last_move_y_root_ = -1;
};

}  // namespace platform::x11
