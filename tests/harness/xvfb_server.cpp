/*
 * Starts an Xvfb with one 24-bit screen of the given size and stops it when the object is
 * destroyed; SetXftDpi merges an Xft.dpi resource into that server's resource database.
 */
#include "tests/harness/xvfb_server.h"

#include <sstream>
#include <stdexcept>

#include "tests/harness/process.h"
#include "tests/harness/x_server_launch.h"

namespace harness {

XvfbServer::XvfbServer(int width, int height) {
  // For 1280 by 1024 the option reads "1280x1024x24"; the last number is the colour depth.
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const LaunchedXServer server =
      LaunchXServer({"Xvfb", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
  pid_ = server.pid;
  display_ = server.display;
}

XvfbServer::~XvfbServer() {
  if (pid_ > 0) StopXServer(pid_);
}

void XvfbServer::SetXftDpi(double dpi) const {
  std::ostringstream resources;
  resources << "Xft.dpi: " << dpi << "\n";
  // xrdb reads the resource line from stdin; -merge keeps the resources already set, and -nocpp
  // skips preprocessing.
  const CommandResult result =
      RunCommand({"xrdb", "-nocpp", "-merge"}, Environment(), resources.str());
  if (result.status != 0) {
    throw std::runtime_error("xrdb failed on " + display_ + ": " + result.err);
  }
}

}  // namespace harness
