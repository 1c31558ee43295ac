/*
 * Converts between the form's twips and screen pixels at two scales. places_ handles desktop
 * positions (the window's corner, the pointer, screen areas) and window_ handles the window's size
 * and everything drawn inside it. Views go through these methods for every placement, pointer
 * event and place report, so these conversions agree.
 */
#include "platform/view/form_pixels.h"

#include <algorithm>

namespace platform::view {

PixelRect FormPixels::Window(const Form& form) const {
  return PixelRect{places_.ToPixels(form.Left()), places_.ToPixels(form.Top()),
                   std::max(1, window_.ToPixels(form.Width())),
                   std::max(1, window_.ToPixels(form.Height()))};
}

PixelRect FormPixels::LabelBox(const Label& label, float top) const {
  return PixelRect{window_.ToPixels(label.Left()), window_.ToPixels(top),
                   window_.ToPixels(label.Width()), window_.ToPixels(label.Height())};
}

PixelSize FormPixels::PictureSize(int width, int height) const {
  // A default-constructed scale stands for the DPI the picture was made for. Width times its twips
  // per pixel gives the picture's twips, which window_ turns into window pixels.
  const double twips_per_picture_pixel = DisplayScale().TwipsPerPixel();
  return PixelSize{std::max(1, window_.ToPixels(width * twips_per_picture_pixel)),
                   std::max(1, window_.ToPixels(height * twips_per_picture_pixel))};
}

FormPoint FormPixels::PointerAt(const Form& form, int x_root, int y_root) const {
  const double twips_per_pixel = places_.TwipsPerPixel();
  return FormPoint{static_cast<float>(x_root * twips_per_pixel - form.Left()),
                   static_cast<float>(y_root * twips_per_pixel - form.Top())};
}

bool FormPixels::OverLabel(const Form& form, int x_root, int y_root) const {
  const PixelRect window = Window(form);
  // window.x and window.y are at the places' scale, so x and y are the pointer relative to the
  // window's corner. They are then compared with label boxes at window_'s scale, with the far
  // edges excluded.
  const int x = x_root - window.x;
  const int y = y_root - window.y;
  return std::any_of(form.Labels().begin(), form.Labels().end(), [&](const Label* label) {
    const PixelRect box = LabelBox(*label, label->Top());
    return x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
  });
}

bool FormPixels::SeeReportedPlace(Form& form, int x, int y) const {
  // The model's twips are rounded to pixels before comparing, so a report of our own move matches
  // and the model keeps its fractional twips untouched.
  if (x == places_.ToPixels(form.Left()) && y == places_.ToPixels(form.Top())) return false;
  form.MovedByDesktop(static_cast<float>(places_.ToTwips(x)),
                      static_cast<float>(places_.ToTwips(y)));
  return true;
}

ScreenArea FormPixels::Screen(const PixelRect& pixels) const {
  // The last field gives the model the twips per pixel at the places' scale.
  return ScreenArea{
      static_cast<float>(places_.ToTwips(pixels.x)), static_cast<float>(places_.ToTwips(pixels.y)),
      static_cast<float>(places_.ToTwips(pixels.w)), static_cast<float>(places_.ToTwips(pixels.h)),
      static_cast<float>(places_.TwipsPerPixel())};
}

}  // namespace platform::view
