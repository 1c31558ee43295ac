#include "platform/picture/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace platform::picture {
namespace {

// Catmull-Rom: sharp, and exact on the source's own pixels.
double Cubic(double x) {
  x = std::abs(x);
  if (x < 1) return 1.5 * x * x * x - 2.5 * x * x + 1;
  if (x < 2) return -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2;
  return 0;
}

// Index `i` mirrored into 0 .. size - 1.
int Mirror(int i, int size) {
  if (size == 1) return 0;
  const int period = 2 * size;
  i %= period;
  if (i < 0) i += period;
  return i < size ? i : period - 1 - i;
}

// For each output position along one axis, the source positions and their weights.
struct Taps {
  std::vector<int> first;  // per output position, into `sources` and `weights`
  std::vector<int> sources;
  std::vector<double> weights;
};

Taps TapsFor(int from, int to) {
  Taps taps;
  const double scale = static_cast<double>(to) / from;
  // Shrinking widens the filter, so that it averages every source pixel it passes over.
  const double stretch = std::max(1.0, 1 / scale);
  const double support = 2 * stretch;
  for (int out = 0; out < to; ++out) {
    taps.first.push_back(static_cast<int>(taps.sources.size()));
    const double centre = (out + 0.5) / scale - 0.5;
    const int low = static_cast<int>(std::floor(centre - support)) + 1;
    const int high = static_cast<int>(std::ceil(centre + support)) - 1;
    double total = 0;
    const std::size_t start = taps.weights.size();
    for (int in = low; in <= high; ++in) {
      const double weight = Cubic((in - centre) / stretch);
      if (weight == 0) continue;
      taps.sources.push_back(Mirror(in, from));
      taps.weights.push_back(weight);
      total += weight;
    }
    for (std::size_t n = start; n < taps.weights.size(); ++n) taps.weights[n] /= total;
  }
  taps.first.push_back(static_cast<int>(taps.sources.size()));
  return taps;
}

std::uint8_t Channel(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

RgbImage Resample(const RgbImage& image, int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (image.Empty() || (width == image.width && height == image.height)) return image;
  const Taps across = TapsFor(image.width, width);
  const Taps down = TapsFor(image.height, height);

  // Rows first, into a picture as high as the source and as wide as the result.
  std::vector<double> rows(static_cast<std::size_t>(image.height) * width * 3);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* source =
        image.pixels.data() + static_cast<std::size_t>(y) * image.width * 3;
    double* target = rows.data() + static_cast<std::size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      double sum[3] = {0, 0, 0};
      for (int tap = across.first[x]; tap < across.first[x + 1]; ++tap) {
        const std::uint8_t* pixel = source + across.sources[tap] * 3;
        for (int c = 0; c < 3; ++c) sum[c] += pixel[c] * across.weights[tap];
      }
      for (int c = 0; c < 3; ++c) target[x * 3 + c] = sum[c];
    }
  }
  RgbImage result{width, height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    std::uint8_t* target = result.pixels.data() + static_cast<std::size_t>(y) * width * 3;
    for (int x = 0; x < width * 3; ++x) {
      double sum = 0;
      for (int tap = down.first[y]; tap < down.first[y + 1]; ++tap) {
        sum +=
            rows[static_cast<std::size_t>(down.sources[tap]) * width * 3 + x] * down.weights[tap];
      }
      target[x] = Channel(sum);
    }
  }
  return result;
}

}  // namespace platform::picture
