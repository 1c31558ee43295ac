// A second X client that takes the pointer from a window while a button is held on it, as a
// screen lock or a window manager that hides the window mid-drag does. A press gives its window
// a grab that no other client can break, but the grab ends when the window stops being
// viewable; the taker hides the window, grabs the pointer itself, and shows the window again.
// The release of the held button then goes to the taker.
#pragma once

#include <string>

namespace harness {

class PointerTaker {
 public:
  // Throws std::runtime_error when the display cannot be opened.
  explicit PointerTaker(const std::string& display);
  ~PointerTaker();
  PointerTaker(const PointerTaker&) = delete;
  PointerTaker& operator=(const PointerTaker&) = delete;

  // Returns whether the pointer grab was taken.
  bool TakeFrom(unsigned long window);
  // Ends the grab.
  void GiveBack();

 private:
  void* display_ = nullptr;
};

}  // namespace harness
