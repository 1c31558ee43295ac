// Delivery of mouse events to a form, independent of any display. Each label takes the events
// over its own box and has no handlers, so those events are lost. A press captures the mouse for
// whoever took it, up to and including the release of the last held button. A double-click comes
// in place of the second press.
#pragma once

#include <functional>
#include <utility>

namespace platform {

class Form;

enum class MouseAction { kPress, kMove, kRelease, kDoubleClick };

class MouseRouter {
 public:
  // Hears each event that reaches the form's own handlers, just before the handler runs.
  using Listener = std::function<void(MouseAction action, int button)>;

  explicit MouseRouter(Form& form, Listener heard = {}) : form_(form), heard_(std::move(heard)) {}

  // button: for a press, release or double-click the button concerned; for a move the buttons
  // held. x and y are twips relative to the form's top-left corner; whether they lie on a
  // label is told by the labels' boxes in twips.
  void Deliver(MouseAction action, int button, int shift, float x, float y);
  // The same, with the answer to whether the point lies on a label given by the caller, which
  // measures it where the labels are drawn.
  void Deliver(MouseAction action, int button, int shift, float x, float y, bool over_label);

  // The desktop took the mouse away while buttons were held (a screen lock, another program's
  // grab, a system dialog): their releases will go elsewhere. Ends the capture as the releases
  // would have: a form that holds it hears Form_MouseUp for each held button, at the last place
  // it heard of, so whatever its handlers started (a drag) ends where the pointer last was. A
  // no-op when nothing is held.
  void CaptureLost();

 private:
  enum class Capture { kNone, kForm, kLabel };

  bool OverLabel(float x, float y) const;

  Form& form_;
  Listener heard_;
  Capture capture_ = Capture::kNone;
  int held_buttons_ = 0;
  // The last event delivered, for the releases that CaptureLost makes up.
  int last_shift_ = 0;
  float last_x_ = 0;
  float last_y_ = 0;
};

}  // namespace platform
