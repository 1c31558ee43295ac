#include "platform/x11/screen_changes.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/extensions/Xrandr.h>

#include <utility>

namespace platform::x11 {

ScreenChanges::ScreenChanges(std::function<void()> changed) : changed_(std::move(changed)) {
  Display* display = fl_display;
  const Window root = RootWindow(display, fl_screen);
  work_area_ = XInternAtom(display, "_NET_WORKAREA", False);
  current_desktop_ = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
  // The root's event mask is this connection's own: the toolkit's selection stays.
  XWindowAttributes attributes;
  const long mask = XGetWindowAttributes(display, root, &attributes) != 0
                        ? attributes.your_event_mask
                        : NoEventMask;
  XSelectInput(display, root, mask | PropertyChangeMask | StructureNotifyMask);
  int error_base = 0;
  if (XRRQueryExtension(display, &randr_event_base_, &error_base)) {
    XRRSelectInput(display, root,
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  } else {
    randr_event_base_ = -1;
  }
  Fl::add_system_handler(SeeDisplayEvent, this);
}

ScreenChanges::~ScreenChanges() { Fl::remove_system_handler(SeeDisplayEvent); }

int ScreenChanges::SeeDisplayEvent(void* event, void* data) {
  auto* self = static_cast<ScreenChanges*>(data);
  XEvent& xevent = *static_cast<XEvent*>(event);
  const Window root = RootWindow(fl_display, fl_screen);
  bool changed = false;
  if (self->randr_event_base_ >= 0 &&
      (xevent.type == self->randr_event_base_ + RRScreenChangeNotify ||
       xevent.type == self->randr_event_base_ + RRNotify)) {
    // Keeps Xlib's idea of the screen's size in step.
    XRRUpdateConfiguration(&xevent);
    changed = true;
  } else if (xevent.type == ConfigureNotify && xevent.xconfigure.window == root) {
    changed = true;  // the root window grew or shrank: a server without RandR's notices
  } else if (xevent.type == PropertyNotify && xevent.xproperty.window == root) {
    changed = xevent.xproperty.atom == self->work_area_ ||
              xevent.xproperty.atom == self->current_desktop_;
  }
  if (changed) self->changed_();
  return 0;  // the toolkit sees every event too
}

}  // namespace platform::x11
