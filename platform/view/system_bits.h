// A system's flags for buttons and keys, turned into the forms' values by a table: each view
// lists which of its bits means which button or key, and the rule of reading them is here once.
#pragma once

#include <span>

namespace platform::view {

struct SystemBit {
  unsigned long system;  // the system's flag or code
  int forms;             // the forms' MouseButton or ShiftState value
};

// The forms' bits for every system flag set in `state`.
inline int FormsBits(unsigned long state, std::span<const SystemBit> table) {
  int bits = 0;
  for (const SystemBit& bit : table) {
    if ((state & bit.system) != 0) bits |= bit.forms;
  }
  return bits;
}

// The forms' value of the system's code `code` (a button number, not a flag); 0 for none.
inline int FormsValue(unsigned long code, std::span<const SystemBit> table) {
  for (const SystemBit& bit : table) {
    if (bit.system == code) return bit.forms;
  }
  return 0;
}

}  // namespace platform::view
