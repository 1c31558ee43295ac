#include "platform/wayland/key_map.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client-protocol.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <utility>

#include "platform/forms/form.h"

namespace platform::wayland {
namespace {

// XKB numbers keys from 8 up: the Linux input code plus 8.
constexpr std::uint32_t kXkbCodeOffset = 8;

// The keys a dialog answers to, where they stand on a PC keyboard.
std::uint32_t PcKeyboardSymbol(std::uint32_t code) {
  switch (code) {
    case KEY_ENTER:
      return XKB_KEY_Return;
    case KEY_KPENTER:
      return XKB_KEY_KP_Enter;
    case KEY_ESC:
      return XKB_KEY_Escape;
    case KEY_SPACE:
      return XKB_KEY_space;
    default:
      return XKB_KEY_NoSymbol;
  }
}

}  // namespace

KeyMap::KeyMap() = default;

KeyMap::~KeyMap() {
  Drop();
  if (context_ != nullptr) xkb_context_unref(context_);
}

void KeyMap::Drop() {
  if (state_ != nullptr) xkb_state_unref(state_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  state_ = nullptr;
  keymap_ = nullptr;
}

bool KeyMap::Load(std::uint32_t format, int fd, std::uint32_t size) {
  // A new keymap replaces the old one whatever becomes of it: the codes that follow are the
  // new keymap's, and are better read as a PC keyboard's than by a keymap that no longer holds.
  Drop();
  if (context_ == nullptr) context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0 || context_ == nullptr) {
    close(fd);
    return false;
  }
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (text == MAP_FAILED) return false;
  // The text ends in a NUL, which the keymap's own length leaves out.
  const std::size_t length = strnlen(static_cast<const char*>(text), size);
  keymap_ = xkb_keymap_new_from_buffer(context_, static_cast<const char*>(text), length,
                                       XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (keymap_ != nullptr) state_ = xkb_state_new(keymap_);
  if (state_ == nullptr) Drop();
  return state_ != nullptr;
}

void KeyMap::SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                          std::uint32_t group) {
  if (state_ != nullptr) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

std::uint32_t KeyMap::SymbolOf(std::uint32_t code) const {
  if (state_ == nullptr) return PcKeyboardSymbol(code);
  return xkb_state_key_get_one_sym(state_, code + kXkbCodeOffset);
}

int KeyMap::HeldKeys() const {
  if (state_ == nullptr) return 0;
  constexpr std::pair<const char*, int> kKeys[] = {
      {XKB_MOD_NAME_SHIFT, kShiftKey}, {XKB_MOD_NAME_CTRL, kCtrlKey}, {XKB_MOD_NAME_ALT, kAltKey}};
  int held = 0;
  for (const auto& [name, bit] : kKeys) {
    if (xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0) held |= bit;
  }
  return held;
}

}  // namespace platform::wayland
