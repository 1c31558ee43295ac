/*
 * Runs the fake-input probe as a child process joined by two pipes and talks to it one line at a
 * time. The constructor waits for the probe's "ready" greeting before any command can go out. Each
 * later command is written to the probe's stdin and is done only when the probe answers "done" on
 * its stdout. ReadLine keeps any bytes read past the first newline in pending_, so a read that
 * holds more than one line loses none. The destructor closes the probe's stdin, waits up to five
 * seconds, and then kills the probe.
 */
#include "tests/plasma/fake_input.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace plasma_tests {
namespace {

// KWin answers at once on an idle machine; a loaded one may keep it waiting a while.
constexpr std::chrono::seconds kAnswerLimit(30);

}  // namespace

FakeInput::FakeInput(const std::vector<std::string>& probe_command) {
  int in_pipe[2];
  int out_pipe[2];
  if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot make pipes for the fake input");
  }
  std::vector<std::string> args = probe_command;
  std::vector<char*> argv;
  // argv is built before fork, so after fork the child only calls dup2, execv and _exit.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot start the fake input");
  if (pid_ == 0) {
    if (dup2(in_pipe[0], STDIN_FILENO) < 0 || dup2(out_pipe[1], STDOUT_FILENO) < 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // Closing the parent's copies of the child's pipe ends lets a read see end-of-file once the
  // probe ends.
  close(in_pipe[0]);
  close(out_pipe[1]);
  to_probe_ = in_pipe[1];
  from_probe_ = out_pipe[0];
  // A probe that has ended must not end this process with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  const std::string greeting = ReadLine();
  if (greeting != "ready") throw std::runtime_error("the fake input did not start: " + greeting);
}

FakeInput::~FakeInput() {
  if (to_probe_ >= 0) close(to_probe_);  // the end of its stdin ends the probe
  if (from_probe_ >= 0) close(from_probe_);
  if (pid_ > 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        break;
      }
      usleep(10000);
    }
  }
}

std::string FakeInput::ReadLine() {
  const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
  for (;;) {
    const std::size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    // The limit covers the whole line, not each read: if the first chunk arrives after 20 s, the
    // next poll waits at most about 10 s.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{.fd = from_probe_, .events = POLLIN, .revents = 0};
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) == 0) {
      throw std::runtime_error("the fake input did not answer within " +
                               std::to_string(kAnswerLimit.count()) + " s");
    }
    char chunk[256];
    const ssize_t count = read(from_probe_, chunk, sizeof chunk);
    // A read of zero means the probe closed its stdout; pending_ then holds the partial line it
    // left behind, such as an error message.
    if (count == 0) throw std::runtime_error("the fake input ended: " + pending_);
    if (count < 0 && errno != EINTR) throw std::runtime_error("cannot read the fake input");
    // An EINTR read appends nothing, and the loop polls again against the same deadline.
    if (count > 0) pending_.append(chunk, static_cast<std::size_t>(count));
  }
}

void FakeInput::Send(const std::string& command) {
  const std::string line = command + "\n";
  if (write(to_probe_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    throw std::runtime_error("the fake input has gone");
  }
  const std::string answer = ReadLine();
  if (answer != "done") throw std::runtime_error("the fake input failed: " + answer);
}

// For example, MoveTo(10, 20) sends "to 10 20" and returns only after the probe answers "done".
void FakeInput::MoveTo(int x, int y) { Send("to " + std::to_string(x) + " " + std::to_string(y)); }
void FakeInput::MoveBy(int dx, int dy) {
  Send("by " + std::to_string(dx) + " " + std::to_string(dy));
}
void FakeInput::Press(std::uint32_t button) { Send("press " + std::to_string(button)); }
void FakeInput::Release(std::uint32_t button) { Send("release " + std::to_string(button)); }
void FakeInput::TypeKey(std::uint32_t key) { Send("key " + std::to_string(key)); }

}  // namespace plasma_tests
