// Conversion between twips, pixels and points at one DPI. Twips per pixel follow the desktop's
// DPI setting (1440 twips to the inch, so 15 at 96 DPI), which desktops change for scaling.
// Every view measures with it (through view::FormPixels): FLTK 1.3 scales nothing itself, a
// DPI-aware Windows program is given real pixels, and a Wayland buffer has the scale's pixels.
#pragma once

namespace platform {

class DisplayScale {
 public:
  static constexpr double kDefaultDpi = 96;
  // A DPI setting outside this range is a mistake, not a screen: 24 DPI makes the sign 71
  // pixels wide and 960 DPI 2840 pixels, well beyond any real display. Beyond it, pixel sizes
  // would collapse to nothing or overflow the toolkit's int coordinates, so the setting is
  // clamped to the nearest bound.
  static constexpr double kMinDpi = 24;
  static constexpr double kMaxDpi = 960;

  // A non-positive DPI means the default one; others are clamped to kMinDpi..kMaxDpi.
  explicit DisplayScale(double dpi = kDefaultDpi);

  double Dpi() const { return dpi_; }
  double TwipsPerPixel() const { return 1440.0 / dpi_; }

  // Whole pixels for a position or size in twips, halves to the even neighbour.
  int ToPixels(double twips) const;
  double ToTwips(double pixels) const { return pixels * TwipsPerPixel(); }
  // The pixel size of a font of `points` points (at least 1).
  int FontPixels(double points) const;

 private:
  double dpi_;
};

}  // namespace platform
