#include "platform/fltk/desktop_backend.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <unistd.h>

#include "platform/fltk/message_box.h"
#include "platform/fltk/screen_areas.h"
#include "platform/view/form_pixels.h"

namespace platform::x11 {

void DesktopBackend::DoEvents() { Fl::check(); }

void DesktopBackend::End(int status) {
  // Requests still buffered (the last moves and paints) reach the display; then the process
  // goes at once. _exit runs no handler and no destructor, and flushes no stdio buffer that an
  // interrupted call may have left half-filled. The display closes the window with the
  // connection, and the OS closes open files.
  if (fl_display != nullptr) XFlush(fl_display);
  _exit(status);
}

int DesktopBackend::MsgBox(const Text& prompt, int style, const Text& title) {
  if (before_box_) before_box_();
  return RunMessageBox(prompt, style, title, scale_, faces_, painter_);
}

std::vector<ScreenArea> DesktopBackend::Screens() {
  std::vector<ScreenArea> screens;
  const view::FormPixels pixels(scale_);
  for (const view::PixelRect& area : ReadUsableAreas(fl_display, fl_screen)) {
    screens.push_back(pixels.Screen(area));
  }
  return screens;
}

}  // namespace platform::x11
