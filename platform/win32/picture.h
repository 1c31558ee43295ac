// The form's picture and icon, made from the bytes built into the program by Windows' own
// imaging: GDI+ decodes the GIF, and the system reads the icon's image from the ICO.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "platform/view/form_pixels.h"

namespace platform::win32 {

// A decoded picture as a GDI bitmap at the screen's scale. Owns the bitmap.
class Picture {
 public:
  Picture() = default;
  // Decodes `gif` with GDI+ and scales it from 96 DPI to the size it has in `drawing`'s window;
  // throws RuntimeError when the bytes are no picture GDI+ can read. Empty bytes give an empty
  // picture.
  Picture(std::span<const std::uint8_t> gif, const view::FormPixels& drawing);
  ~Picture();
  Picture(Picture&& other) noexcept;
  Picture& operator=(Picture&& other) noexcept;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool Empty() const { return bitmap_ == nullptr; }
  HBITMAP Bitmap() const { return bitmap_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  HBITMAP bitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// The icon of `size` x `size` pixels nearest to it in an ICO file's bytes, or nullptr when the
// bytes hold no icon. The caller destroys it with DestroyIcon.
HICON IconFromIco(std::span<const std::uint8_t> ico, int size);

}  // namespace platform::win32
