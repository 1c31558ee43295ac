// Where a form and its labels stand in pixels, and what a pixel on the screen is in the form's
// twips. Every view places its window, reads the pointer and hears the desktop's reports of its
// place through this, so that twips turn into pixels the same way on every desktop.
//
// Two scales are at work. Positions on the desktop (the window's Left and Top, the pointer, the
// screens' areas) are converted at one scale for the whole desktop, so that a place saved on
// any monitor comes back to the same pixel whatever the monitor's own scale. The window's size
// and everything within it (the picture, the labels' boxes, the fonts) are converted at the
// window's own scale, so that the sign looks the same on every monitor. Where the desktop has
// one scale for everything, both are the same.
#pragma once

#include "platform/app/app.h"
#include "platform/forms/display_scale.h"
#include "platform/forms/form.h"
#include "platform/view/label_fit.h"
#include "platform/view/pixel_rect.h"

namespace platform::view {

// A point in twips relative to the form's top-left corner.
struct FormPoint {
  float x = 0;
  float y = 0;
};

class FormPixels {
 public:
  FormPixels(const DisplayScale& places, const DisplayScale& window)
      : places_(places), window_(window) {}
  explicit FormPixels(const DisplayScale& scale) : FormPixels(scale, scale) {}

  // The window's place (at the places' scale) and size (at its own); at least one pixel wide
  // and high, since no desktop maps an empty window.
  PixelRect Window(const Form& form) const;
  // The label's box in window pixels, with its Top at `top` twips (the bounce moves it).
  PixelRect LabelBox(const Label& label, float top) const;
  // The size that a picture made for 96 DPI has in the window: it covers the same twips.
  PixelSize PictureSize(int width, int height) const;

  // The pointer at screen pixel (x_root, y_root), relative to where the model says the form
  // stands. Taken from the model, not from the window's place as the display last reported it:
  // during a drag the reports trail the moves, and the grabbed point must stay under the
  // pointer.
  FormPoint PointerAt(const Form& form, int x_root, int y_root) const;
  // Whether the pointer at screen pixel (x_root, y_root) lies on one of the form's labels as
  // the window shows them. Measured in the window's pixels, where the labels are drawn, since
  // the pointer's twips are those of the desktop.
  bool OverLabel(const Form& form, int x_root, int y_root) const;

  // The display reports the window at screen pixel (x, y). Our own moves come back at the
  // pixels the model stands at, and the model keeps its exact twips; any other place is where
  // someone else (a window manager, another program) put the window, and the model records it
  // with Form::MovedByDesktop. Returns true in that second case.
  bool SeeReportedPlace(Form& form, int x, int y) const;

  // A screen of the desktop, given in pixels, as the model's ScreenArea.
  ScreenArea Screen(const PixelRect& pixels) const;

  const DisplayScale& Places() const { return places_; }
  const DisplayScale& InWindow() const { return window_; }

 private:
  DisplayScale places_;
  DisplayScale window_;
};

}  // namespace platform::view
