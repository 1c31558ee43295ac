// What the sign looks like on a screenshot, to tell it from Plasma's wallpaper and from a
// window that covers it.
#pragma once

#include "tests/harness/screenshot.h"

namespace plasma_tests {

// Whether the whole sign shows with its top-left corner at x, y: the green band down its left
// edge, the white ground to its far corner, and the time's letters.
bool SignShowsAt(const harness::Screenshot& shot, int x, int y);

// How many of the sign's pixels at x, y show its picture's colours (the green band and the
// white ground) at a few points spread over it; 0 when something covers the sign whole.
int SignPointsShowing(const harness::Screenshot& shot, int x, int y);

}  // namespace plasma_tests
