// Keeping a borderless window within the user's reach. The sign has no task-bar entry, no
// keyboard and no menu: a sign with no pixel on any screen's usable area (the screen less the
// panels and task bars that stand over it) could be neither seen nor closed.
#pragma once

#include <vector>

#include "platform/app/app.h"

namespace platform {

class Form;

// A window's top-left corner, in twips.
struct Place {
  float left = 0;
  float top = 0;
  friend bool operator==(const Place&, const Place&) = default;
};

// Whether a window of the given size at `place` shows at least one pixel of one of `screens`.
// Windows stand at whole pixels (the nearest ones, halves to even), so a few twips of overlap
// may still leave no pixel on a screen; the check is made in each screen's pixels. With no
// screen known, every place counts as shown.
bool ShowsOnSomeScreen(Place place, float width, float height,
                       const std::vector<ScreenArea>& screens);

// Where a window of the given size that is meant to stand at `wanted` should go: `wanted`
// where it shows a pixel on some screen (a window partly off the screens is reachable, so it
// stays); else `created`, the place the window was created at; where even that shows nothing,
// the top-left corner of the primary screen (screens[0]).
Place ReachablePlace(Place wanted, Place created, float width, float height,
                     const std::vector<ScreenArea>& screens);

// Applies ReachablePlace to the form's own place against `screens`, and moves the form through
// SetLeft and SetTop where it must go elsewhere. Views call it when the screens or their usable
// areas change.
void KeepFormReachable(Form& form, const std::vector<ScreenArea>& screens);

}  // namespace platform
