// The labels' text colour on the sign's white ground.
//
// The labels take the system's button-text colour, as the user's theme wants. Dark
// high-contrast themes make that colour white or pale, which vanishes on the white ground the
// sign always has; there the text is drawn black instead, so the time stays readable. Every
// other colour is kept as it is.
#pragma once

#include <cstdint>

namespace platform::win32 {

// A colour as Windows holds it (COLORREF): red in the low byte, then green, then blue.
using ColourRef = std::uint32_t;

// The lowest contrast against white that still shows text. 3:1 is the least that
// accessibility guidance accepts for large text, which the labels are; theme colours meant for
// a light ground are far above it, so only colours meant for a dark ground are replaced.
inline constexpr double kLeastContrastOnWhite = 3.0;

// The contrast ratio of `colour` against white, from 1 (white) to 21 (black).
double ContrastOnWhite(ColourRef colour);

// `wanted` where it shows on white, else black.
ColourRef ReadableOnWhite(ColourRef wanted);

}  // namespace platform::win32
