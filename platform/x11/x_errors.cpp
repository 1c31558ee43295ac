#include "platform/x11/x_errors.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace platform::x11 {
namespace {

// A fault that repeats (on every tick, say) would otherwise fill the log.
constexpr int kErrorsReported = 20;
int errors_seen = 0;

int OnProtocolError(Display* display, XErrorEvent* error) {
  ++errors_seen;
  if (errors_seen > kErrorsReported) return 0;
  char what[160];
  XGetErrorText(display, error->error_code, what, sizeof what);
  char number[16];
  std::snprintf(number, sizeof number, "%d", error->request_code);
  char request[96];
  XGetErrorDatabaseText(display, "XRequest", number, number, request, sizeof request);
  std::fprintf(stderr, "orvanta: X error ignored: %s, in request %s (%d.%d) on resource 0x%lx\n",
               what, request, error->request_code, error->minor_code, error->resourceid);
  if (errors_seen == kErrorsReported) {
    std::fprintf(stderr, "orvanta: further X errors are not reported\n");
  }
  return 0;
}

int OnLostDisplay(Display* display) {
  std::fprintf(stderr,
               "orvanta: lost the connection to the X display \"%s\"; the sign ends without "
               "saving its position\n",
               DisplayString(display));
  // Nothing may touch the display any more: no handler, no destructor, no exit function.
  _exit(1);
}

}  // namespace

void InstallXErrorHandlers() {
  XSetErrorHandler(OnProtocolError);
  XSetIOErrorHandler(OnLostDisplay);
}

}  // namespace platform::x11
