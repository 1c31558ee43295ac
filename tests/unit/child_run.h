// Runs a piece of a test in a child process (POSIX): for a piece that could hang for ever, which
// then fails after a deadline instead of stopping the suite, and for one that changes what the
// test process must keep (a mount namespace, the time zone). The child's answer and what it
// wrote to stderr come back.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

namespace orvanta_test {

struct ChildOutcome {
  std::string answer;        // what the piece returned, or "error: <what>" when it threw
  std::string error_output;  // what the child wrote to stderr
  std::string failure;       // "hung" or "died" when the child gave no answer
};

// Runs `body` in a child process. Only a hang counts against `patience`, which is generous: a
// loaded machine is slow, and no test measures time with it.
inline ChildOutcome RunInChild(const std::function<std::string()>& body,
                               std::chrono::seconds patience = std::chrono::seconds(60)) {
  int answer_pipe[2];
  if (pipe(answer_pipe) != 0) throw std::runtime_error("pipe failed");
  std::FILE* error_file = std::tmpfile();
  if (error_file == nullptr) throw std::runtime_error("tmpfile failed");
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    close(answer_pipe[0]);
    dup2(fileno(error_file), STDERR_FILENO);
    std::string answer;
    try {
      answer = body();
    } catch (const std::exception& error) {
      answer = std::string("error: ") + error.what();
    }
    std::fflush(stderr);
    for (std::size_t done = 0; done < answer.size();) {
      const ssize_t count = write(answer_pipe[1], answer.data() + done, answer.size() - done);
      if (count <= 0) break;
      done += static_cast<std::size_t>(count);
    }
    _exit(0);  // no test framework teardown in the child
  }
  close(answer_pipe[1]);
  ChildOutcome outcome;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd waiting{answer_pipe[0], POLLIN, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(std::max<long long>(0, left.count())));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      outcome.failure = "hung";
      kill(child, SIGKILL);
      break;
    }
    char buffer[4096];
    const ssize_t count = read(answer_pipe[0], buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    outcome.answer.append(buffer, static_cast<std::size_t>(count));
  }
  close(answer_pipe[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (outcome.failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    outcome.failure = "died";
  }
  std::rewind(error_file);
  char buffer[4096];
  for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, error_file)) > 0;) {
    outcome.error_output.append(buffer, count);
  }
  std::fclose(error_file);
  return outcome;
}

}  // namespace orvanta_test
