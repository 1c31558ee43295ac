/*
 * Wraps an XftDraw made on a drawable with the toolkit's visual and colormap, destroys it along
 * with the canvas, and sends the server a clip rectangle only when it differs from the one last
 * sent.
 */
#include "platform/x11/text_canvas.h"

#include <FL/x.H>
#include <X11/Xft/Xft.h>

#include <stdexcept>

namespace platform::x11 {

TextCanvas::TextCanvas(Display* display, Drawable drawable)
    : draw_(XftDrawCreate(display, drawable, fl_visual->visual, fl_colormap)) {
  if (draw_ == nullptr) throw std::runtime_error("Xft cannot draw on the window");
}

TextCanvas::~TextCanvas() { XftDrawDestroy(draw_); }

void TextCanvas::ClipTo(const view::PixelRect& clip) {
  // The first call always reaches the server, because clip_ starts with a width and height of -1,
  // unless the caller passes that same rectangle.
  if (clip == clip_) return;
  clip_ = clip;
  XRectangle rectangle{static_cast<short>(clip.x), static_cast<short>(clip.y),
                       static_cast<unsigned short>(clip.w), static_cast<unsigned short>(clip.h)};
  XftDrawSetClipRectangles(draw_, 0, 0, &rectangle, 1);
}

}  // namespace platform::x11
