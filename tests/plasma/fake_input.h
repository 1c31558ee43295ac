// The user's hands on the Plasma session: the pointer and keys of KWin's fake input, served by
// `kwin_probe input` as the session's user (tests/plasma/probe/fake_input.h) and driven from
// here through its stdin and stdout.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plasma_tests {

// Linux input codes of the buttons and keys.
constexpr std::uint32_t kLeftButton = 0x110;
constexpr std::uint32_t kRightButton = 0x111;
constexpr std::uint32_t kMiddleButton = 0x112;
constexpr std::uint32_t kEnterKey = 28;

class FakeInput {
 public:
  // Starts the command line of `kwin_probe input`; throws std::runtime_error when it does not
  // get hold of KWin's fake input.
  explicit FakeInput(const std::vector<std::string>& probe_command);
  ~FakeInput();
  FakeInput(const FakeInput&) = delete;
  FakeInput& operator=(const FakeInput&) = delete;

  // Puts the pointer at x, y on the screen, in one motion.
  void MoveTo(int x, int y);
  // Moves the pointer by dx, dy in one relative motion.
  void MoveBy(int dx, int dy);
  void Press(std::uint32_t button);
  void Release(std::uint32_t button);
  // Presses and releases a key, which goes to the surface with the keyboard focus.
  void TypeKey(std::uint32_t key);

 private:
  // Sends one command and waits until KWin has handled it; throws std::runtime_error when it
  // could not.
  void Send(const std::string& command);
  std::string ReadLine();

  pid_t pid_ = -1;
  int to_probe_ = -1;
  int from_probe_ = -1;
  std::string pending_;  // what was read past the last line
};

}  // namespace plasma_tests
