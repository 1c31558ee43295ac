// What the seat's keys mean: read through the keymap the compositor sends with them, and as a PC
// keyboard's keys only while no keymap that can be read has come.
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client-protocol.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/wayland/key_map.h"

namespace platform::wayland {
namespace {

// A typing tool's virtual keyboard gives each key it types a code of its own from the lowest up:
// here code 1 (Escape on a PC keyboard) is its Return, and code 28 (a PC keyboard's Enter) an
// "a". The user's layout puts Escape on Caps Lock.
constexpr const char* kVirtualKeyboardKeymap = R"(xkb_keymap {
  xkb_keycodes "typing" { minimum = 8; maximum = 255; <K1> = 9; <K2> = 36; <CAPS> = 66; };
  xkb_types "typing" { type "ONE_LEVEL" { modifiers = none; level_name[Level1] = "Any"; }; };
  xkb_compatibility "typing" { };
  xkb_symbols "typing" { key <K1> { [ Return ] }; key <K2> { [ a ] }; key <CAPS> { [ Escape ] }; };
};
)";

// The keymap as a compositor hands it over: a file of its text with the closing NUL.
int KeymapFile(const std::string& text) {
  const int fd = memfd_create("keymap", MFD_CLOEXEC);
  const std::size_t size = text.size() + 1;
  if (fd < 0 || write(fd, text.c_str(), size) != static_cast<ssize_t>(size)) ADD_FAILURE();
  return fd;
}

bool Closed(int fd) { return fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

void ExpectPcKeyboard(const KeyMap& keys, const char* when) {
  EXPECT_EQ(keys.SymbolOf(KEY_ENTER), XKB_KEY_Return) << when;
  EXPECT_EQ(keys.SymbolOf(KEY_KPENTER), XKB_KEY_KP_Enter) << when;
  EXPECT_EQ(keys.SymbolOf(KEY_ESC), XKB_KEY_Escape) << when;
  EXPECT_EQ(keys.SymbolOf(KEY_SPACE), XKB_KEY_space) << when;
  EXPECT_EQ(keys.SymbolOf(KEY_A), XKB_KEY_NoSymbol) << when;
}

TEST(KeyMapTest, WithoutAKeymapTheCodesAreAPcKeyboards) {
  const KeyMap keys;
  ExpectPcKeyboard(keys, "before any keymap");
}

TEST(KeyMapTest, AKeymapGivesTheCodesItsOwnMeaning) {
  KeyMap keys;
  const std::string text = kVirtualKeyboardKeymap;
  const int fd = KeymapFile(text);
  ASSERT_TRUE(keys.Load(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, text.size() + 1));
  EXPECT_TRUE(Closed(fd));
  EXPECT_EQ(keys.SymbolOf(KEY_ESC), XKB_KEY_Return);
  EXPECT_EQ(keys.SymbolOf(KEY_ENTER), XKB_KEY_a);
  EXPECT_EQ(keys.SymbolOf(KEY_CAPSLOCK), XKB_KEY_Escape);
  EXPECT_EQ(keys.SymbolOf(KEY_SPACE), XKB_KEY_NoSymbol) << "a key the keymap does not have";
}

TEST(KeyMapTest, AKeymapThatCannotBeReadLeavesThePcKeyboardsMeaning) {
  struct Case {
    const char* what;
    std::uint32_t format;
    std::string text;
    bool sized;
  };
  const Case cases[] = {
      {"no keymap at all", WL_KEYBOARD_KEYMAP_FORMAT_NO_KEYMAP, "", true},
      {"text that is no keymap", WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, "xkb_keymap { nonsense", true},
      {"an empty file", WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, kVirtualKeyboardKeymap, false},
  };
  for (const Case& c : cases) {
    KeyMap keys;
    // A keymap that held before is given up too: the codes that follow are the new one's.
    const std::string good = kVirtualKeyboardKeymap;
    ASSERT_TRUE(keys.Load(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, KeymapFile(good), good.size() + 1));
    const int fd = KeymapFile(c.text);
    const auto size = static_cast<std::uint32_t>(c.sized ? c.text.size() + 1 : 0);
    EXPECT_FALSE(keys.Load(c.format, fd, size)) << c.what;
    EXPECT_TRUE(Closed(fd)) << c.what;
    ExpectPcKeyboard(keys, c.what);
  }
}

}  // namespace
}  // namespace platform::wayland
