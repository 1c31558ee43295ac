// Twips, pixels and points at the desktop's logical DPI. Windows programs of this kind measure
// in twips, 1440 to the inch, so the twips per pixel follow the DPI setting (15 at 96 DPI).
#pragma once

namespace platform::win32 {

class PixelScale {
 public:
  explicit PixelScale(int dpi);

  int Dpi() const { return dpi_; }
  double TwipsPerPixel() const { return 1440.0 / dpi_; }

  // Whole pixels for a position or size in twips, halves to the even neighbour.
  int ToPixels(double twips) const;
  double ToTwips(double pixels) const { return pixels * TwipsPerPixel(); }
  // The character height in pixels of a font of `points` points (at least 1).
  int FontPixels(double points) const;

 private:
  int dpi_;
};

// The logical DPI of the screen; 96 when the screen cannot be asked.
int ScreenDpi();

}  // namespace platform::win32
