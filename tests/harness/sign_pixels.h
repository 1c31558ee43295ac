// What the sign looks like on a screenshot of a desktop session at scale 1, to tell it from the
// wallpaper and from a window that covers it.
#pragma once

#include "tests/harness/screenshot.h"

namespace harness {

// Where a new sign stands and its size, in the session's pixels.
constexpr int kCreatedX = 433;
constexpr int kCreatedY = 265;
constexpr int kSignSize = 284;
// A point of the uncovered picture, clear of both labels, on the green band: where a hand grabs
// the sign.
constexpr int kPictureX = 20;
constexpr int kPictureY = 20;
// The green band down the sign's left edge, and how many of SignPointsShowing's points lie on
// it: what still shows of a sign that a window covers but for the band.
constexpr int kBandWidth = 48;
constexpr int kBandPoints = 3;

// Whether the whole sign shows with its top-left corner at x, y: the green band down its left
// edge, the white ground to its far corner, and the time's letters.
bool SignShowsAt(const Screenshot& shot, int x, int y);

// How many of the sign's pixels at x, y show its picture's colours (the green band and the
// white ground) at a few points spread over it; 0 when something covers the sign whole.
int SignPointsShowing(const Screenshot& shot, int x, int y);

}  // namespace harness
