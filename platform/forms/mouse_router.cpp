/*
 * Routes each mouse event to the form's handlers or drops it, by who holds the capture. The first
 * press while nothing is held captures for the label or the form under the pointer. The capture
 * ends when the last held button is released. Without a capture, events reach the form only off
 * the labels. CaptureLost ends a capture early and makes up the releases the form would have
 * heard.
 */
#include "platform/forms/mouse_router.h"

#include "platform/forms/form.h"

namespace platform {

bool MouseRouter::OverLabel(float x, float y) const {
  for (const Label* label : form_.Labels()) {
    if (label->Contains(x, y)) return true;
  }
  return false;
}

void MouseRouter::Deliver(MouseAction action, int button, int shift, float x, float y) {
  Deliver(action, button, shift, x, y, OverLabel(x, y));
}

void MouseRouter::Deliver(MouseAction action, int button, int shift, float x, float y,
                          bool over_label) {
  const bool pressing = action == MouseAction::kPress || action == MouseAction::kDoubleClick;
  if (pressing && capture_ == Capture::kNone) {
    capture_ = over_label ? Capture::kLabel : Capture::kForm;
  }
  // Decided before a release clears the capture below, so the release that ends a form's capture
  // still reaches Form_MouseUp.
  const bool to_form = capture_ == Capture::kForm || (capture_ == Capture::kNone && !over_label);

  if (pressing) held_buttons_ |= button;
  if (action == MouseAction::kRelease) {
    held_buttons_ &= ~button;
    // Held buttons are bits: left then right held gives 3; releasing the left leaves 2, and the
    // capture stays.
    if (held_buttons_ == 0) capture_ = Capture::kNone;
  }
  if (!to_form) return;
  last_shift_ = shift;
  last_x_ = x;
  last_y_ = y;
  if (heard_) heard_(action, button);

  switch (action) {
    case MouseAction::kPress:
      form_.Form_MouseDown(button, shift, x, y);
      break;
    case MouseAction::kDoubleClick:
      form_.Form_DblClick();
      break;
    case MouseAction::kMove:
      form_.Form_MouseMove(button, shift, x, y);
      break;
    case MouseAction::kRelease:
      form_.Form_MouseUp(button, shift, x, y);
      break;
  }
}

void MouseRouter::CaptureLost() {
  const Capture capture = capture_;
  const int held = held_buttons_;
  // Cleared first: a handler that runs below sees no capture, and a press it causes starts anew.
  capture_ = Capture::kNone;
  held_buttons_ = 0;
  // A label's capture has no handlers to tell, so only a form's capture makes up releases.
  if (capture != Capture::kForm) return;
  for (const int button : {kLeftButton, kRightButton, kMiddleButton}) {
    if ((held & button) == 0) continue;
    if (heard_) heard_(MouseAction::kRelease, button);
    form_.Form_MouseUp(button, last_shift_, last_x_, last_y_);
  }
}

}  // namespace platform
