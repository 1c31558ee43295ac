// Starting and stopping a private X server for a test (Xvfb, or Xephyr nested in one).
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace harness {

struct LaunchedXServer {
  pid_t pid = -1;
  std::string display;  // such as ":3"
};

// Runs `command` (the server and its options) with `-displayfd` added, so that the server picks
// the first free display and names it; `env` is set in the server's environment. The server
// goes with the test process. Throws std::runtime_error when the server does not come up.
LaunchedXServer LaunchXServer(std::vector<std::string> command,
                              const std::map<std::string, std::string>& env = {});

// Stops the server and reaps it.
void StopXServer(pid_t pid);

}  // namespace harness
