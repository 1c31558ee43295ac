// Dragging the borderless sign with any mouse button, and the labels' bounce out and back.
#include "platform/app/app.h"
#include "sign/form1.h"
#include "sign/layout.h"

namespace sign {

using layout::kBounceLastOutwardTick;
using layout::kBounceStep;

void Form1::Form_MouseDown(int /*button*/, int /*shift*/, float x, float y) {
  DragStartX = x;
  DragStartY = y;
  DragActive = kTrue;
}

void Form1::Form_MouseMove(int /*button*/, int /*shift*/, float x, float y) {
  if (DragActive != kFalse) {
    // The pointer's position is relative to the window, so adding its offset from the grabbed
    // point keeps that point under the pointer. Vertical first, then sideways.
    SetTop(Top() + (y - DragStartY));
    SetLeft(Left() + (x - DragStartX));
  }
  if (bounce_home_recorded_) Timer2.Start();
}

void Form1::Form_MouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
  DragActive = kFalse;
}

void Form1::Timer2_Timer() {
  if (BounceTick <= kBounceLastOutwardTick) {
    Label1.SetTop(Label1.Top() - kBounceStep);
    Label2.SetTop(Label2.Top() + kBounceStep);
  } else {
    Label1.SetTop(Label1.Top() + kBounceStep);
    Label2.SetTop(Label2.Top() - kBounceStep);
  }
  if (BounceTick == INT16_MAX) throw platform::RuntimeError("Overflow: the bounce tick count");
  ++BounceTick;
  // Whole twips are exact in single precision, so the label meets its home exactly on the
  // last tick of the way back.
  if (Label1.Top() == static_cast<float>(Label1HomeTop)) {
    BounceTick = 0;
    Timer2.Stop();
  }
}

}  // namespace sign
