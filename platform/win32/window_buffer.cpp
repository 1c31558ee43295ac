#include "platform/win32/window_buffer.h"

#include <algorithm>
#include <utility>

namespace platform::win32 {

WindowBuffer::WindowBuffer() : picture_dc_(CreateCompatibleDC(nullptr)) {}

WindowBuffer::~WindowBuffer() {
  if (back_dc_ != nullptr) {
    // A bitmap is deleted only once no DC holds it.
    if (back_dc_default_ != nullptr) SelectObject(back_dc_, back_dc_default_);
    DeleteDC(back_dc_);
  }
  if (back_bitmap_ != nullptr) DeleteObject(back_bitmap_);
  if (picture_dc_ != nullptr) {
    if (picture_dc_default_ != nullptr) SelectObject(picture_dc_, picture_dc_default_);
    DeleteDC(picture_dc_);
  }
}

bool WindowBuffer::Fit(HDC like, int width, int height) {
  if (back_dc_ != nullptr && back_bitmap_ != nullptr && width == width_ && height == height_) {
    return false;
  }
  if (back_dc_ == nullptr) {
    back_dc_ = CreateCompatibleDC(like);
    if (back_dc_ == nullptr) return false;
  }
  HBITMAP bitmap = CreateCompatibleBitmap(like, std::max(1, width), std::max(1, height));
  if (bitmap == nullptr) return false;
  const HGDIOBJ previous = SelectObject(back_dc_, bitmap);
  if (previous == nullptr || previous == HGDI_ERROR) {
    DeleteObject(bitmap);
    return false;
  }
  // What the DC held before our first bitmap is its own, to be selected again at the end; a
  // bitmap of ours that it held is deleted now that it is out of the DC.
  if (back_bitmap_ == nullptr) {
    back_dc_default_ = previous;
  } else {
    DeleteObject(back_bitmap_);
  }
  back_bitmap_ = bitmap;
  width_ = width;
  height_ = height;
  return true;
}

void WindowBuffer::SetPicture(Picture picture) {
  if (picture_dc_ == nullptr) return;
  // The old bitmap leaves the DC before it is deleted.
  if (picture_dc_default_ != nullptr) {
    SelectObject(picture_dc_, picture_dc_default_);
    picture_dc_default_ = nullptr;
  }
  picture_ = std::move(picture);
  if (!picture_.Empty()) picture_dc_default_ = SelectObject(picture_dc_, picture_.Bitmap());
}

void WindowBuffer::PaintGround(const view::PixelRect& area) {
  if (back_bitmap_ == nullptr) return;
  const RECT rect{area.x, area.y, area.x + area.w, area.y + area.h};
  FillRect(back_dc_, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (picture_.Empty()) return;
  // Already at the window's scale; what lies beyond the picture or the area is left out.
  const view::PixelRect shown =
      view::Intersection(area, view::PixelRect{0, 0, picture_.Width(), picture_.Height()});
  if (shown.Empty()) return;
  BitBlt(back_dc_, shown.x, shown.y, shown.w, shown.h, picture_dc_, shown.x, shown.y, SRCCOPY);
}

void WindowBuffer::CopyTo(HDC window_dc, const RECT& area) const {
  if (back_bitmap_ == nullptr) return;
  BitBlt(window_dc, area.left, area.top, area.right - area.left, area.bottom - area.top, back_dc_,
         area.left, area.top, SRCCOPY);
}

}  // namespace platform::win32
