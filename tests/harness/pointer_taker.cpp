/*
 * Breaks another client's button grab by unmapping its window, grabbing the pointer on the root
 * window and mapping the window again. The destructor gives the grab back before it closes the
 * connection.
 */
#include "tests/harness/pointer_taker.h"

#include <X11/Xlib.h>

#include <stdexcept>

namespace harness {

PointerTaker::PointerTaker(const std::string& display) {
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr) throw std::runtime_error("pointer taker: cannot open " + display);
}

PointerTaker::~PointerTaker() {
  GiveBack();
  XCloseDisplay(static_cast<Display*>(display_));
}

bool PointerTaker::TakeFrom(unsigned long window) {
  auto* display = static_cast<Display*>(display_);
  XUnmapWindow(display, window);
  // The sync lets the unmap end the held grab in the server before the new grab is asked for.
  XSync(display, False);
  const int grabbed =
      XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask | ButtonReleaseMask,
                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  XMapWindow(display, window);
  XSync(display, False);
  return grabbed == GrabSuccess;
}

void PointerTaker::GiveBack() {
  auto* display = static_cast<Display*>(display_);
  XUngrabPointer(display, CurrentTime);
  XSync(display, False);
}

}  // namespace harness
