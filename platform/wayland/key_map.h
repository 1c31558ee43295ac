// What a key of the seat's keyboard means. The compositor sends key codes together with the
// keymap that gives them meaning: a virtual keyboard (an on-screen keyboard, a remote desktop, a
// typing tool) brings a keymap of its own whose codes are not the physical keys', and a user's
// layout may put a key elsewhere (Caps Lock as Escape). So a key is read through the keymap, and
// only while none has come does a code count as the key of that place on a PC keyboard.
#pragma once

#include <cstdint>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace platform::wayland {

class KeyMap {
 public:
  KeyMap();
  ~KeyMap();
  KeyMap(const KeyMap&) = delete;
  KeyMap& operator=(const KeyMap&) = delete;

  // Takes the keymap that a wl_keyboard's keymap event brings, and closes `fd`. Returns false
  // when it is not one that can be read; the codes then keep their PC-keyboard meaning.
  bool Load(std::uint32_t format, int fd, std::uint32_t size);
  // The modifiers and layout group in effect, as the keyboard's modifiers event gives them.
  void SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                    std::uint32_t group);
  // The XKB keysym of the key with Linux input code `code`; XKB_KEY_NoSymbol for none.
  std::uint32_t SymbolOf(std::uint32_t code) const;
  // The Shift, Ctrl and Alt keys in effect, as the forms' key bits; none without a keymap.
  int HeldKeys() const;

 private:
  void Drop();

  xkb_context* context_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
};

}  // namespace platform::wayland
