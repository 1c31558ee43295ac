/*
 * Starts Xephyr as a nested X server inside a window on a host display, resizes its screen with
 * xrandr, and stops and reaps the server when the object is destroyed.
 */
#include "tests/harness/xephyr_server.h"

#include <stdexcept>

#include "tests/harness/process.h"
#include "tests/harness/x_server_launch.h"

namespace harness {

XephyrServer::XephyrServer(const std::string& host, int width, int height) {
  const std::string screen = std::to_string(width) + "x" + std::to_string(height);
  // Setting DISPLAY in the server's environment is what places Xephyr's window on the host
  // display.
  const LaunchedXServer server =
      LaunchXServer({"Xephyr", "-screen", screen, "-resizeable", "-nolisten", "tcp", "-noreset"},
                    {{"DISPLAY", host}});
  pid_ = server.pid;
  display_ = server.display;
}

XephyrServer::~XephyrServer() {
  if (pid_ > 0) StopXServer(pid_);
}

void XephyrServer::Resize(int width, int height) const {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  // For example, Resize(800, 600) runs "xrandr -s 800x600" against the nested display, so the host
  // display is never touched.
  const CommandResult result = RunCommand({"xrandr", "-s", size}, {{"DISPLAY", display_}});
  if (result.status != 0) {
    throw std::runtime_error("xrandr -s " + size + " failed on " + display_ + ": " + result.err);
  }
}

}  // namespace harness
