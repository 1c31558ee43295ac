// Where a form and its labels stand in pixels, and what a pixel on the screen is in the form's
// twips. Every view places its window and reads the pointer through this, so that the rounding
// of twips to pixels is the same on every desktop.
#pragma once

#include "platform/app/app.h"
#include "platform/forms/display_scale.h"
#include "platform/forms/form.h"
#include "platform/view/pixel_rect.h"

namespace platform::view {

// A point in twips relative to the form's top-left corner.
struct FormPoint {
  float x = 0;
  float y = 0;
};

class FormPixels {
 public:
  explicit FormPixels(const DisplayScale& scale) : scale_(scale) {}

  // The window's place and size on the screen; at least one pixel wide and high, since no
  // desktop maps an empty window.
  PixelRect Window(const Form& form) const;
  // The label's box in window pixels, with its Top at `top` twips (the bounce moves it).
  PixelRect LabelBox(const Label& label, float top) const;
  // The pointer at screen pixel (x_root, y_root), relative to where the model says the form
  // stands. Taken from the model, not from the window's place as the display last reported it:
  // during a drag the reports trail the moves, and the grabbed point must stay under the
  // pointer.
  FormPoint PointerAt(const Form& form, int x_root, int y_root) const;

  // The display reports the window at screen pixel (x, y). Our own moves come back at the
  // pixels the model stands at, and the model keeps its exact twips; any other place is where
  // someone else (a window manager, another program) put the window, and the model records it
  // with Form::MovedByDesktop. Returns true in that second case.
  bool SeeReportedPlace(Form& form, int x, int y) const;

  // A screen of the desktop, given in pixels, as the model's ScreenArea.
  ScreenArea Screen(const PixelRect& pixels) const;

  const DisplayScale& Scale() const { return scale_; }

 private:
  const DisplayScale& scale_;
};

}  // namespace platform::view
