/*
 * Checks whether a window shows on a screen, comparing in that screen's own rounded pixels. It
 * falls back from the wanted place to the created one, then to the first screen's corner.
 * KeepFormReachable moves the form only when the result differs from where the form stands.
 */
#include "platform/forms/reachable_place.h"

#include <cmath>

#include "platform/forms/form.h"

namespace platform {

bool ShowsOnSomeScreen(Place place, float width, float height,
                       const std::vector<ScreenArea>& screens) {
  if (screens.empty()) return true;  // nothing known about the screens
  for (const ScreenArea& screen : screens) {
    // A non-positive scale counts as one twip per pixel, so the division stays meaningful.
    const double twips_per_pixel = screen.twips_per_pixel > 0 ? screen.twips_per_pixel : 1;
    const auto pixels = [twips_per_pixel](double twips) {
      return std::nearbyint(twips / twips_per_pixel);
    };
    const double x = pixels(place.left);
    const double y = pixels(place.top);
    const double screen_x = pixels(screen.left);
    const double screen_y = pixels(screen.top);
    // Strict bounds: a window whose right edge falls exactly on a screen's left edge shows
    // nothing, e.g. x 0 and width 100 against a screen at x 100.
    if (x < screen_x + pixels(screen.width) && x + pixels(width) > screen_x &&
        y < screen_y + pixels(screen.height) && y + pixels(height) > screen_y) {
      return true;
    }
  }
  return false;
}

Place ReachablePlace(Place wanted, Place created, float width, float height,
                     const std::vector<ScreenArea>& screens) {
  if (ShowsOnSomeScreen(wanted, width, height, screens)) return wanted;
  if (ShowsOnSomeScreen(created, width, height, screens)) return created;
  // Reached only with screens known, since an empty list makes the first check succeed.
  return Place{screens.front().left, screens.front().top};
}

void KeepFormReachable(Form& form, const std::vector<ScreenArea>& screens) {
  const Place now{form.Left(), form.Top()};
  const Place place = ReachablePlace(now, Place{form.CreatedLeft(), form.CreatedTop()},
                                     form.Width(), form.Height(), screens);
  if (place == now) return;
  form.SetLeft(place.left);
  form.SetTop(place.top);
}

}  // namespace platform
