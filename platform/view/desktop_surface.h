// What a desktop view does for the form's mirror (FormMirror): the narrow surface between the
// rules that every desktop shares and one system. A view places and shows its window, paints
// what the mirror plans with its own painter, runs one-shot timers, and tells what only the
// desktop knows: the screens, the double-click rule, how wide a text is in its fonts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/forms/label.h"
#include "platform/text/text.h"
#include "platform/view/double_clicks.h"
#include "platform/view/pixel_rect.h"

namespace platform::view {

// The window's looks besides its place, as the form gives them.
struct WindowLook {
  const Text& caption;
  std::span<const std::uint8_t> picture;  // a GIF made for 96 DPI
  std::span<const std::uint8_t> icon;     // an ICO
};

// A label's text as a paint draws it.
struct LabelText {
  const Label& label;  // the same for the label's life, so a key for the view's caches
  std::u16string_view text;
  int pixels = 0;  // the font size it is drawn at
  PixelRect box;   // in drawing pixels
};

// The view's painter for one paint, in drawing pixels.
class Canvas {
 public:
  virtual ~Canvas() = default;
  // The ground of `area`: white, with the picture at the window's scale from the top-left
  // corner (FormPixels::PictureSize).
  virtual void PaintGround(const PixelRect& area) = 0;
  // The label's text, left-aligned from its box's corner, broken at blanks and cut off at the
  // box, drawn over the ground inside `clip` alone.
  virtual void DrawLabel(const LabelText& label, const PixelRect& clip) = 0;
};

class DesktopSurface {
 public:
  virtual ~DesktopSurface() = default;

  // Shows the window at `place` (the desktop's pixels for x and y, the window's own for w and
  // h) with `look`, once the form is shown and its first place is settled.
  virtual void ShowWindow(const PixelRect& place, const WindowLook& look) = 0;
  // Moves the shown window to `place`, which may also change its size.
  virtual void MoveWindow(const PixelRect& place) = 0;
  // Labels have changed: the view paints soon, and asks FormMirror::TakeDamage what.
  virtual void PaintWanted() = 0;
  // The form's handlers have all returned. A view whose paints wait behind input paints the
  // changes they made now.
  virtual void HandlersEnded() {}

  // Arms the one-shot system timer of `slot` to go off at `due_ns` on the steady clock, or at
  // once when that has passed, in place of what the slot had armed. When it goes off the view
  // calls FormMirror::TimerFired(slot).
  virtual void ArmTimer(int slot, std::int64_t due_ns) = 0;
  virtual void DisarmTimer(int slot) = 0;
  // The shortest interval of the form's timers that tick now, in milliseconds; 0 when none
  // does. A system whose timers are coarse may ask for a finer resolution meanwhile.
  virtual void TickingIntervalChanged(int /*shortest_ms*/) {}

  // The screens' usable areas in the desktop's pixels, the primary first; empty when unknown.
  virtual std::vector<PixelRect> UsableAreas() = 0;
  // The desktop's double-click time and distance. Asked at each press, so that a change on the
  // desktop counts at once.
  virtual DoubleClickRule ReadDoubleClickRule() = 0;

  // The size `text` takes in `label`'s face at a font size of `pixels`, broken at blanks into
  // lines no wider than `width` (a word wider than that stays whole), as the view draws it.
  virtual PixelSize MeasureLabel(const Label& label, std::u16string_view text, int pixels,
                                 int width) = 0;
  // Where the label's text as `now` lays it out differs from what the last paint drew of it,
  // in drawing pixels; nothing where the view cannot tell, and the whole box is painted again.
  virtual std::optional<std::vector<PixelRect>> ChangedInk(const LabelText& /*now*/) {
    return std::nullopt;
  }
};

}  // namespace platform::view
