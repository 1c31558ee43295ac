// The sign's window as last composed, in a GDI back buffer, with the picture ready to copy:
// paints compose changed parts here and copy them to the window, so nothing flickers, and an
// exposed part is copied again without composing.
#pragma once

#include <windows.h>

#include "platform/view/pixel_rect.h"
#include "platform/win32/picture.h"

namespace platform::win32 {

class WindowBuffer {
 public:
  WindowBuffer(const WindowBuffer&) = delete;
  WindowBuffer& operator=(const WindowBuffer&) = delete;
  WindowBuffer();
  ~WindowBuffer();

  // The back buffer's device context, for the labels' text; null when it could not be made.
  HDC Dc() const { return back_dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Makes the back buffer `width` x `height` pixels, compatible with `like`. True when a new
  // one was made, which holds nothing yet. Where the system refuses the bitmap (out of GDI
  // memory), the buffer keeps the one it had, still selected, and says false.
  bool Fit(HDC like, int width, int height);
  // Takes the picture that the ground shows from the top-left corner.
  void SetPicture(Picture picture);
  // White, with the picture over it, in `area`.
  void PaintGround(const view::PixelRect& area);
  // Copies `area` of the buffer to the same place of `window_dc`.
  void CopyTo(HDC window_dc, const RECT& area) const;

 private:
  HDC back_dc_ = nullptr;
  HBITMAP back_bitmap_ = nullptr;
  HGDIOBJ back_dc_default_ = nullptr;  // the DC's own bitmap, selected again before it goes
  int width_ = 0;
  int height_ = 0;

  Picture picture_;
  HDC picture_dc_ = nullptr;
  HGDIOBJ picture_dc_default_ = nullptr;  // likewise while the picture is selected
};

}  // namespace platform::win32
