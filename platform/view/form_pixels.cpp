#include "platform/view/form_pixels.h"

#include <algorithm>

namespace platform::view {

PixelRect FormPixels::Window(const Form& form) const {
  return PixelRect{scale_.ToPixels(form.Left()), scale_.ToPixels(form.Top()),
                   std::max(1, scale_.ToPixels(form.Width())),
                   std::max(1, scale_.ToPixels(form.Height()))};
}

PixelRect FormPixels::LabelBox(const Label& label, float top) const {
  return PixelRect{scale_.ToPixels(label.Left()), scale_.ToPixels(top),
                   scale_.ToPixels(label.Width()), scale_.ToPixels(label.Height())};
}

FormPoint FormPixels::PointerAt(const Form& form, int x_root, int y_root) const {
  const double twips_per_pixel = scale_.TwipsPerPixel();
  return FormPoint{static_cast<float>(x_root * twips_per_pixel - form.Left()),
                   static_cast<float>(y_root * twips_per_pixel - form.Top())};
}

bool FormPixels::SeeReportedPlace(Form& form, int x, int y) const {
  if (x == scale_.ToPixels(form.Left()) && y == scale_.ToPixels(form.Top())) return false;
  form.MovedByDesktop(static_cast<float>(scale_.ToTwips(x)), static_cast<float>(scale_.ToTwips(y)));
  return true;
}

ScreenArea FormPixels::Screen(const PixelRect& pixels) const {
  return ScreenArea{
      static_cast<float>(scale_.ToTwips(pixels.x)), static_cast<float>(scale_.ToTwips(pixels.y)),
      static_cast<float>(scale_.ToTwips(pixels.w)), static_cast<float>(scale_.ToTwips(pixels.h)),
      static_cast<float>(scale_.TwipsPerPixel())};
}

}  // namespace platform::view
