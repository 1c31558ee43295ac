#include "tests/harness/sign_pixels.h"

#include <array>

namespace harness {
namespace {

constexpr Rgb kBandGreen{28, 140, 64};
constexpr Rgb kGroundWhite{255, 255, 255};
// Scaling and the compositor's blending may shift a colour a little.
constexpr int kTolerance = 12;

struct Point {
  int x, y;
  Rgb colour;
};
// Points of the sign, from its top-left corner, clear of the labels and the figure.
constexpr std::array<Point, 6> kPoints{{{1, 1, kBandGreen},
                                        {20, 20, kBandGreen},
                                        {10, 270, kBandGreen},
                                        {280, 10, kGroundWhite},
                                        {270, 270, kGroundWhite},
                                        {kSignSize - 1, kSignSize - 1, kGroundWhite}}};
// The time's box, in which the letters are dark.
constexpr int kTimeX = 56;
constexpr int kTimeY = 152;
constexpr int kTimeW = 217;
constexpr int kTimeH = 97;
constexpr int kLeastInk = 200;

bool Inside(const Screenshot& shot, int x, int y) {
  return x >= 0 && y >= 0 && x + kSignSize <= shot.Width() && y + kSignSize <= shot.Height();
}

}  // namespace

int SignPointsShowing(const Screenshot& shot, int x, int y) {
  if (!Inside(shot, x, y)) return 0;
  int showing = 0;
  for (const Point& point : kPoints) {
    showing += shot.At(x + point.x, y + point.y).Near(point.colour, kTolerance) ? 1 : 0;
  }
  return showing;
}

bool SignShowsAt(const Screenshot& shot, int x, int y) {
  return SignPointsShowing(shot, x, y) == static_cast<int>(kPoints.size()) &&
         shot.CountDark(x + kTimeX, y + kTimeY, kTimeW, kTimeH) >= kLeastInk;
}

}  // namespace harness
