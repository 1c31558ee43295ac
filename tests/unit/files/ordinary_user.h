// Runs a piece of a test as an ordinary user, for the cases where file permissions matter.
//
// Permissions do not hold for root, and CI runs the tests as root. There the piece runs in a
// child process that has dropped to the account "nobody"; an ordinary user runs it in a child
// as itself. Either way the piece's answer comes back as a text, and whatever it changes in the
// process (environment, program folder) stays in the child.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace orvanta_test {

class OrdinaryUser {
 public:
  // The user, or nothing when root has no unprivileged account to become.
  static std::optional<OrdinaryUser> Find() {
    if (geteuid() != 0) return OrdinaryUser(getuid(), getgid(), false);
    const passwd* account = getpwnam("nobody");
    if (account == nullptr || account->pw_uid == 0) return std::nullopt;
    return OrdinaryUser(account->pw_uid, account->pw_gid, true);
  }

  // Whether the tests run as root, so that files made by the test belong to someone else.
  bool IsOtherThanTest() const { return switch_; }

  // The user's own group, the one a folder shared with the user's group belongs to.
  gid_t Group() const { return gid_; }

  // Gives `path`, and everything in it, to the user.
  void Own(const std::filesystem::path& path) const {
    if (!switch_) return;
    Chown(path);
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path))) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
      Chown(entry.path());
    }
  }

  // Runs `body` as the user in a child process and gives back its answer, or "error: <what>"
  // when it throws.
  std::string Run(const std::function<std::string()>& body) const {
    int channel[2];
    if (pipe(channel) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
      close(channel[0]);
      std::string answer;
      if (switch_ && (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 || setuid(uid_) != 0)) {
        answer = "cannot become the ordinary user";
      } else {
        try {
          answer = body();
        } catch (const std::exception& error) {
          answer = std::string("error: ") + error.what();
        }
      }
      std::size_t done = 0;
      while (done < answer.size()) {
        const ssize_t count = write(channel[1], answer.data() + done, answer.size() - done);
        if (count <= 0) break;
        done += static_cast<std::size_t>(count);
      }
      _exit(0);  // no test framework teardown in the child
    }
    close(channel[1]);
    std::string answer;
    char buffer[4096];
    for (ssize_t count; (count = read(channel[0], buffer, sizeof buffer)) > 0;) {
      answer.append(buffer, static_cast<std::size_t>(count));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child process died";
    return answer;
  }

 private:
  OrdinaryUser(uid_t uid, gid_t gid, bool switch_user)
      : uid_(uid), gid_(gid), switch_(switch_user) {}

  void Chown(const std::filesystem::path& path) const {
    if (lchown(path.c_str(), uid_, gid_) != 0) throw std::runtime_error("chown failed");
  }

  uid_t uid_;
  gid_t gid_;
  bool switch_;
};

}  // namespace orvanta_test
