/*
 * Plays a window manager on an X display from a thread of the test. The constructor claims the
 * root's substructure redirect, catching BadAccess through a temporary error handler, and then
 * starts Run, which serves map and configure requests on that connection until a byte arrives on
 * the wake pipe. Results are recorded under the mutex, so MapPlaces and MoveRequests can be read
 * from the test thread while Run works.
 */
#include "tests/harness/window_manager_double.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <stdexcept>

namespace harness {
namespace {

// Set by the error handler during the constructor's XSync; it lives at file level because an Xlib
// error handler takes no data of its own.
bool redirect_refused = false;

int NoteRedirectRefused(Display*, XErrorEvent* error) {
  if (error->error_code == BadAccess) redirect_refused = true;
  return 0;
}

// Tells the client where its window stands now, as a window manager does for a request it
// refused or changed.
void ReportPlace(Display* display, Window window) {
  // The event carries the window's attributes as they are after the server acted on the request,
  // and StructureNotifyMask delivers it to clients that select structure events on the window.
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return;
  XEvent event{};
  event.xconfigure.type = ConfigureNotify;
  event.xconfigure.display = display;
  event.xconfigure.event = window;
  event.xconfigure.window = window;
  event.xconfigure.x = attributes.x;
  event.xconfigure.y = attributes.y;
  event.xconfigure.width = attributes.width;
  event.xconfigure.height = attributes.height;
  event.xconfigure.border_width = attributes.border_width;
  event.xconfigure.above = None;
  event.xconfigure.override_redirect = False;
  XSendEvent(display, window, False, StructureNotifyMask, &event);
}

}  // namespace

WindowManagerDouble::WindowManagerDouble(const std::string& display, Moves moves, int shift)
    : moves_(moves), shift_(shift) {
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) throw std::runtime_error("window manager: cannot open " + display);
  // The flag is cleared before the select, and XSync makes the server answer it before the
  // previous handler is restored, so only an error from this request counts.
  redirect_refused = false;
  XErrorHandler previous = XSetErrorHandler(NoteRedirectRefused);
  XSelectInput(connection, DefaultRootWindow(connection), SubstructureRedirectMask);
  XSync(connection, False);
  XSetErrorHandler(previous);
  if (redirect_refused || pipe(wake_) != 0) {
    XCloseDisplay(connection);
    throw std::runtime_error("window manager: cannot take the root's substructure redirect");
  }
  // The thread starts last, once both the connection and the pipe exist, because Run uses both.
  display_ = connection;
  thread_ = std::thread([this] { Run(); });
}

// One byte on the pipe wakes Run from poll and makes it return; the connection is closed only
// after the thread has been joined.
WindowManagerDouble::~WindowManagerDouble() {
  const char stop = 0;
  if (write(wake_[1], &stop, 1) != 1) thread_.detach();
  if (thread_.joinable()) thread_.join();
  XCloseDisplay(static_cast<Display*>(display_));
  close(wake_[0]);
  close(wake_[1]);
}

std::vector<Point> WindowManagerDouble::MapPlaces() const {
  const std::lock_guard lock(mutex_);
  return map_places_;
}

int WindowManagerDouble::MoveRequests() const {
  const std::lock_guard lock(mutex_);
  return move_requests_;
}

void WindowManagerDouble::Run() {
  auto* display = static_cast<Display*>(display_);
  // The connection's descriptor and the pipe's read end are polled together, so the thread sleeps
  // until an event or the stop byte comes.
  pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {wake_[0], POLLIN, 0}};
  for (;;) {
    // Events Xlib already read into its buffer would not wake poll, so the queue is drained before
    // each poll.
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapRequest) {
        XWindowAttributes attributes;
        // The window is mapped where it already stands; its place is recorded first, and a window
        // whose attributes cannot be read gives no record but is still mapped.
        if (XGetWindowAttributes(display, event.xmaprequest.window, &attributes) != 0) {
          const std::lock_guard lock(mutex_);
          map_places_.push_back({attributes.x, attributes.y});
        }
        XMapWindow(display, event.xmaprequest.window);
      } else if (event.type == ConfigureRequest) {
        const XConfigureRequestEvent& request = event.xconfigurerequest;
        XWindowChanges changes{};
        changes.width = request.width;
        changes.height = request.height;
        // Size changes are always granted and every other field but position is dropped; a request
        // with x or y counts as a move. Under kShift the window goes to the asked place plus
        // shift_ on both axes, so with shift 10 a request for 100,50 lands at 110,60; the other
        // policies leave position out of the mask, so the window stays.
        unsigned int mask = request.value_mask & (CWWidth | CWHeight);
        if ((request.value_mask & (CWX | CWY)) != 0) {
          const std::lock_guard lock(mutex_);
          ++move_requests_;
          if (moves_ == Moves::kShift) {
            changes.x = request.x + shift_;
            changes.y = request.y + shift_;
            mask |= CWX | CWY;
          }
        }
        if (mask != 0) XConfigureWindow(display, request.window, mask, &changes);
        // Every request is answered with the window's resulting place, even when nothing moved,
        // except under kRefuseSilently.
        if (moves_ != Moves::kRefuseSilently) ReportPlace(display, request.window);
      }
      XFlush(display);
    }
    // A failed poll, as on an interrupted call, just tries again.
    if (poll(fds, 2, -1) < 0) continue;
    if ((fds[1].revents & POLLIN) != 0) return;
  }
}

}  // namespace harness
