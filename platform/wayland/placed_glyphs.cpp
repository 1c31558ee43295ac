/*
 * Finds the areas to repaint when a label's glyph list changes, comparing the lists position by
 * position.
 */
#include "platform/wayland/placed_glyphs.h"

#include <algorithm>

namespace platform::wayland {

std::vector<PixelRect> ChangedInk(const std::vector<PlacedGlyph>& before,
                                  const std::vector<PlacedGlyph>& after) {
  std::vector<PixelRect> changed;
  const auto add = [&changed](const PlacedGlyph& glyph) {
    if (!glyph.ink.Empty()) changed.push_back(glyph.ink);
  };
  const std::size_t count = std::max(before.size(), after.size());
  for (std::size_t n = 0; n < count; ++n) {
    const bool in_before = n < before.size();
    const bool in_after = n < after.size();
    // Equal glyphs add nothing; otherwise both inks count, so "12" to "13" adds the old and the
    // new second digit.
    if (in_before && in_after && before[n] == after[n]) continue;
    if (in_before) add(before[n]);
    if (in_after) add(after[n]);
  }
  return changed;
}

}  // namespace platform::wayland
