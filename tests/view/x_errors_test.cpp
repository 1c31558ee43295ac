// The display's errors: a protocol error is survived and reported, a lost display ends the
// program with a clear message and status 1.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <string>

// Xlib's macros (None, Bool) clash with names in GoogleTest's headers, so it comes after them.
#include <X11/Xlib.h>

#include "platform/x11/x_errors.h"

#include "tests/harness/xvfb_server.h"

namespace platform::x11 {
namespace {

TEST(XErrorsTest, AProtocolErrorIsReportedAndTheProgramGoesOn) {
  const harness::XvfbServer server;
  Display* display = XOpenDisplay(server.Display().c_str());
  ASSERT_NE(display, nullptr);
  InstallXErrorHandlers();
  ::testing::internal::CaptureStderr();
  // A window that does not exist: the error comes back after the request, as errors of a
  // running program do.
  XMapWindow(display, 0x3FFFFF);
  XSync(display, False);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("X error ignored: BadWindow"), std::string::npos) << log;
  EXPECT_NE(log.find("X_MapWindow"), std::string::npos) << log;
  // The connection still works.
  EXPECT_NE(XInternAtom(display, "WM_NAME", True), Atom{0});
  XCloseDisplay(display);
}

TEST(XErrorsDeathTest, ALostDisplayEndsTheProgramWithStatusOne) {
  const harness::XvfbServer server;
  EXPECT_EXIT(
      {
        Display* display = XOpenDisplay(server.Display().c_str());
        if (display == nullptr) std::_Exit(99);
        InstallXErrorHandlers();
        shutdown(ConnectionNumber(display), SHUT_RDWR);
        XSync(display, False);
        std::_Exit(98);  // not reached: the lost connection ends the process
      },
      ::testing::ExitedWithCode(1), "orvanta: lost the connection to the X display \":[0-9]+\"");
}

}  // namespace
}  // namespace platform::x11
