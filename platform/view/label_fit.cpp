#include "platform/view/label_fit.h"

#include <algorithm>

namespace platform::view {
namespace {

// A width no label reaches: the text is then measured on one line.
constexpr int kUnbounded = 1 << 20;

bool Fits(LabelMeasurer& measurer, std::u16string_view text, PixelSize box, int pixels) {
  const PixelSize taken = measurer.Measure(text, pixels, box.w);
  return taken.w <= box.w && taken.h <= box.h;
}

}  // namespace

int LabelFit::Pixels(LabelMeasurer& measurer, std::u16string_view text, PixelSize box,
                     int own_pixels, int floor_pixels) {
  floor_pixels = std::min(floor_pixels, own_pixels);
  if (own_pixels <= floor_pixels || Fits(measurer, text, box, own_pixels)) return own_pixels;
  // A text's width grows nearly in step with its size, so the size at which it would just fill
  // the box's width on one line is nearly always the answer, or one below it. The sizes tried
  // are few, since each may be one the view has to open a font for.
  const int one_line = measurer.Measure(text, own_pixels, kUnbounded).w;
  int guess = own_pixels - 1;
  if (one_line > 0) {
    guess = static_cast<int>(static_cast<long long>(own_pixels) * box.w / one_line);
  }
  guess = std::clamp(guess, floor_pixels, own_pixels - 1);
  // From here on the text fits at `fits` and not at `too_big`.
  int fits = guess;
  int too_big = own_pixels;
  if (!Fits(measurer, text, box, guess)) {
    too_big = guess;
    fits = floor_pixels;
    if (fits == too_big || !Fits(measurer, text, box, fits)) return floor_pixels;
  } else if (fits + 1 < too_big) {
    if (!Fits(measurer, text, box, fits + 1)) return fits;
    ++fits;
  }
  // Texts that break onto further lines may fit well above the guess: halve the range.
  while (too_big - fits > 1) {
    const int middle = fits + (too_big - fits) / 2;
    (Fits(measurer, text, box, middle) ? fits : too_big) = middle;
  }
  return fits;
}

int LabelFitMemo::Pixels(const void* key, LabelMeasurer& measurer, std::u16string_view text,
                         PixelSize box, int own_pixels, int floor_pixels) {
  auto answer = std::find_if(answers_.begin(), answers_.end(),
                             [key](const Answer& known) { return known.key == key; });
  if (answer == answers_.end()) {
    answers_.emplace_back();
    answer = answers_.end() - 1;
    answer->key = key;
  } else if (answer->text == text && answer->box.w == box.w && answer->box.h == box.h &&
             answer->own_pixels == own_pixels && answer->floor_pixels == floor_pixels) {
    return answer->pixels;
  }
  answer->text.assign(text);
  answer->box = box;
  answer->own_pixels = own_pixels;
  answer->floor_pixels = floor_pixels;
  answer->pixels = LabelFit::Pixels(measurer, text, box, own_pixels, floor_pixels);
  return answer->pixels;
}

}  // namespace platform::view
