#include "tests/harness/x_server_launch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace harness {
namespace {

constexpr int kStartLimitMs = 30000;

}  // namespace

void StopXServer(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

LaunchedXServer LaunchXServer(std::vector<std::string> command,
                              const std::map<std::string, std::string>& env) {
  const std::string name = command.front();
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    throw std::runtime_error(name + ": cannot make a pipe: " + std::strerror(errno));
  }
  command.insert(command.begin() + 1, {"-displayfd", std::to_string(report[1])});
  std::vector<char*> argv;
  for (std::string& arg : command) argv.push_back(arg.data());
  argv.push_back(nullptr);

  LaunchedXServer server;
  server.pid = fork();
  if (server.pid < 0) {
    throw std::runtime_error(name + ": cannot start: " + std::strerror(errno));
  }
  if (server.pid == 0) {
    // The write end must survive exec: it is how the server names its display.
    fcntl(report[1], F_SETFD, 0);
    // Nothing of the test's output stays open in the server, and the server goes with the
    // test: a test that crashes must not leave a server behind that holds the test runner's
    // pipe open and keeps it waiting.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    for (const auto& [variable, value] : env) setenv(variable.c_str(), value.c_str(), 1);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    setpgid(0, 0);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(report[1]);

  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
  while (number.empty() || number.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    pollfd fd{report[0], POLLIN, 0};
    if (left <= 0 || poll(&fd, 1, static_cast<int>(left)) <= 0) break;
    char buffer[16];
    const ssize_t count = read(report[0], buffer, sizeof buffer);
    if (count <= 0) break;
    number.append(buffer, static_cast<std::size_t>(count));
  }
  close(report[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty()) {
    StopXServer(server.pid);
    throw std::runtime_error(name +
                             " did not report a display (is it installed? scripts/setup "
                             "installs it)");
  }
  server.display = ":" + number;
  return server;
}

}  // namespace harness
