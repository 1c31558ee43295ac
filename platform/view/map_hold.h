// Holds a window's first map back while the program puts the form in its place. A desktop may
// honour only the place that a window first maps at, and a window that maps and then moves
// flashes at the first place. The hold is ended by the view: when the form has its place, before
// a message box (which is about the window, so the window shows first), or after kLongestHold, so
// that a slow start (a huge setting file) shows the window where it stands then rather than
// leaving the user with no window at all.
#pragma once

namespace platform::view {

class MapHold {
 public:
  static constexpr double kLongestHold = 1.0;  // seconds

  void Hold() { held_ = true; }
  // Whether a map asked for now may go out; while held, it is remembered for Release.
  bool MayMap() {
    if (held_) map_due_ = true;
    return !held_;
  }
  // Ends the hold; true when a map was asked for meanwhile and is due now.
  bool Release() {
    held_ = false;
    const bool due = map_due_;
    map_due_ = false;
    return due;
  }

 private:
  bool held_ = false;
  bool map_due_ = false;
};

}  // namespace platform::view
