/*
 * Shows a fixed-size xdg-shell toplevel with the prompt, an optional stop icon and an OK button,
 * and blocks until it is answered. RunMessageDialog builds a MessageDialog, whose constructor
 * measures the prompt, lays out the box, creates the surface and its roles, and commits once. The
 * compositor's configure then leads to Paint, which draws the whole box into an ShmFrames slot and
 * shows it. Pointer and key events reach the InputTarget overrides once the surface is routed to
 * the dialog, and every path that answers sets answered_, which ends Run's dispatch loop.
 */
#include "platform/wayland/message_dialog.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/wayland/shm_frames.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {
namespace {

// The box's sizes in logical pixels, as the X11 view's box has them at 96 DPI.
constexpr int kMargin = 14;
constexpr int kGap = 12;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kIconSize = 32;
constexpr int kTextPixels = 12;  // 9 points
constexpr int kMostTextWidth = 420;

constexpr std::uint32_t kGround = 0xFFFFFF;
constexpr std::uint32_t kInk = 0x000000;
constexpr std::uint32_t kButtonFace = 0xE1E1E1;
constexpr std::uint32_t kButtonEdge = 0x0078D7;  // the default button's edge
constexpr std::uint32_t kStopRed = 0xD22323;

// A disc with a white cross, drawn with smooth edges.
void DrawStopIcon(const PixelView& target, int x, int y, int size) {
  // Two coverage masks of size * size bytes, blended in turn at the end: the red disc first, then
  // the white cross over it.
  std::vector<std::uint8_t> disc(static_cast<std::size_t>(size) * size);
  std::vector<std::uint8_t> cross(disc.size());
  const double centre = size / 2.0;
  const double inset = size * 0.3;
  const double stroke = std::max(2.0, size / 10.0);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const double px = column + 0.5;
      const double py = row + 0.5;
      // Positive inside the circle by the distance to its rim; adding 0.5 and clamping gives a
      // one-pixel soft edge. For size 32 the centre pixel gets edge 16 and full cover, and a pixel
      // centred 16.5 from the centre gets 0.
      const double edge = centre - std::hypot(px - centre, py - centre);
      disc[row * size + column] = static_cast<std::uint8_t>(std::clamp(edge + 0.5, 0.0, 1.0) * 255);
      // Distance to the two diagonals, within the inset square.
      const bool inside = px >= inset && px <= size - inset && py >= inset && py <= size - inset;
      // Distance from the pixel centre to the nearer of the lines px == py and px + py == size.
      // For size 32 the stroke is 3.2, so a pixel on a diagonal gets full ink, fading to none 2.1
      // pixels away.
      const double to_line = std::min(std::abs(px - py), std::abs(px + py - size)) / std::sqrt(2.0);
      const double ink = inside ? std::clamp(stroke / 2 - to_line + 0.5, 0.0, 1.0) : 0.0;
      cross[row * size + column] = static_cast<std::uint8_t>(ink * 255);
    }
  }
  target.Blend(disc, size, size, size, x, y, kStopRed, target.Whole());
  target.Blend(cross, size, size, size, x, y, 0xFFFFFF, target.Whole());
}

class MessageDialog final : public InputTarget {
 public:
  MessageDialog(WaylandGlobals& globals, fonts::FontFaces& faces, GlyphPainter& painter,
                const Text& prompt, int style, const Text& title)
      : globals_(globals),
        painter_(painter),
        prompt_(prompt),
        face_(faces.InterfaceFace()),
        stop_icon_((style & 0x70) == kMsgBoxStop),
        frames_(globals.Shm()) {
    // The measured extent of the prompt, wrapped at kMostTextWidth; its w and h drive all of the
    // layout below.
    text_ = painter.Measure(prompt, face_, kTextPixels, kMostTextWidth, view::LongWords::kBreak);
    const int icon = stop_icon_ ? kIconSize : 0;
    content_height_ = std::max(icon, text_.h);
    text_x_ = kMargin + (icon > 0 ? icon + kGap : 0);
    // With no icon and a prompt 200 by 16, text_x_ is 14, width 228 and height 14 + 16 + 12 + 26 +
    // 14 = 82, putting the button at (70, 42). The second term keeps the box at least 116 wide,
    // room for the button and its margins.
    width_ = std::max(text_x_ + text_.w + kMargin, kButtonWidth + 2 * kMargin);
    height_ = kMargin + content_height_ + kGap + kButtonHeight + kMargin;
    button_ = PixelRect{(width_ - kButtonWidth) / 2, height_ - kMargin - kButtonHeight,
                        kButtonWidth, kButtonHeight};

    surface_ = wl_compositor_create_surface(globals.Compositor());
    xdg_surface_ = xdg_wm_base_get_xdg_surface(globals.WmBase(), surface_);
    // Static because each proxy keeps a pointer to its listener table for its whole life; `this`
    // goes along as the data each callback casts back.
    static const xdg_surface_listener surface_listener{.configure = Configure};
    xdg_surface_add_listener(xdg_surface_, &surface_listener, this);
    toplevel_ = xdg_surface_get_toplevel(xdg_surface_);
    static const xdg_toplevel_listener toplevel_listener{.configure = ToplevelConfigure,
                                                         .close = Close,
                                                         .configure_bounds = Bounds,
                                                         .wm_capabilities = Capabilities};
    xdg_toplevel_add_listener(toplevel_, &toplevel_listener, this);
    xdg_toplevel_set_title(toplevel_, ToUtf8(title).c_str());
    xdg_toplevel_set_app_id(toplevel_, "orvanta");
    // A box of one size: tiling compositors float it, as they do dialogs.
    xdg_toplevel_set_min_size(toplevel_, width_, height_);
    xdg_toplevel_set_max_size(toplevel_, width_, height_);
    // From here on input for this surface reaches the dialog; the destructor undoes this first.
    globals.Route(surface_, this);
    // This first commit carries no buffer: under xdg-shell the compositor answers it with a
    // configure, whose handler paints the first frame.
    wl_surface_commit(surface_);
  }

  // The role objects go before the surface they were made for, and the flush sends the requests at
  // once, so the window disappears even when nothing dispatches afterwards.
  ~MessageDialog() override {
    globals_.Route(surface_, nullptr);
    xdg_toplevel_destroy(toplevel_);
    xdg_surface_destroy(xdg_surface_);
    wl_surface_destroy(surface_);
    wl_display_flush(globals_.Display());
  }

  MessageDialog(const MessageDialog&) = delete;
  MessageDialog& operator=(const MessageDialog&) = delete;

  // Waits until the box is answered; false when the connection is lost first.
  bool Run() {
    while (!answered_) {
      // wl_display_dispatch blocks until events arrive and runs their handlers, which are the only
      // places that set answered_.
      if (wl_display_dispatch(globals_.Display()) < 0) return false;
    }
    return true;
  }

  void PointerEntered(std::uint32_t, double x, double y) override { Track(x, y); }
  void PointerLeft() override { Track(-1, -1); }
  void PointerMoved(std::uint32_t, double x, double y) override { Track(x, y); }
  void PointerMovedBy(double, double) override {}
  void ButtonChanged(std::uint32_t, std::uint32_t button, bool pressed) override {
    if (button != BTN_LEFT) return;
    if (pressed) {
      // Remembers whether the press began on the button, so a press elsewhere dragged onto it and
      // released there does not answer.
      pressing_ = over_button_;
      return;
    }
    // A button answers when released over it, after a press on it.
    if (pressing_ && over_button_) answered_ = true;
    pressing_ = false;
  }
  // Enter and Escape press OK, as the system's boxes do.
  void KeyPressed(std::uint32_t keysym) override {
    // The space bar answers as well.
    if (keysym == XKB_KEY_Return || keysym == XKB_KEY_KP_Enter || keysym == XKB_KEY_Escape ||
        keysym == XKB_KEY_space) {
      answered_ = true;
    }
  }

 private:
  static void Configure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto& dialog = *static_cast<MessageDialog*>(data);
    // Every configure is acknowledged and answered with a full paint, since the box keeps one
    // size.
    xdg_surface_ack_configure(surface, serial);
    dialog.Paint();
  }
  // The suggested sizes are ignored: the min and max size pin the box to its layout.
  static void ToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
  static void Bounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
  static void Capabilities(void*, xdg_toplevel*, wl_array*) {}
  // The compositor's close request answers the box just as OK does.
  static void Close(void* data, xdg_toplevel*) {
    static_cast<MessageDialog*>(data)->answered_ = true;
  }

  void Track(double x, double y) {
    // On leaving, (-1, -1) arrives here, which is never inside the button since its x and y are at
    // least kMargin.
    over_button_ =
        x >= button_.x && y >= button_.y && x < button_.x + button_.w && y < button_.y + button_.h;
  }

  void Paint() {
    const PixelRect whole{0, 0, width_, height_};
    // The box is painted whole each time, so whatever its slot missed is painted too.
    std::vector<PixelRect> painted{whole};
    const PixelView view = frames_.Begin(width_, height_, kGround, painted);
    view.Fill(whole, kGround);
    if (stop_icon_)
      DrawStopIcon(view, kMargin, kMargin + (content_height_ - kIconSize) / 2, kIconSize);
    const PixelRect text_box{text_x_, kMargin + (content_height_ - text_.h) / 2,
                             std::max(1, text_.w), std::max(1, text_.h)};
    painter_.Draw(view, prompt_, face_, kTextPixels, text_box, view.Whole(), kInk,
                  view::LongWords::kBreak);
    // The edge colour fills the button, then the face fills it 2 pixels in from each side, leaving
    // a 2-pixel border.
    view.Fill(button_, kButtonEdge);
    view.Fill(PixelRect{button_.x + 2, button_.y + 2, button_.w - 4, button_.h - 4}, kButtonFace);
    const std::u16string ok = u"OK";
    const PixelRect label =
        painter_.Measure(ok, face_, kTextPixels, button_.w, view::LongWords::kKeep);
    painter_.Draw(view, ok, face_, kTextPixels,
                  PixelRect{button_.x + (button_.w - label.w) / 2,
                            button_.y + (button_.h - label.h) / 2, label.w + 1, label.h},
                  button_, kInk, view::LongWords::kKeep);
    // The whole view is damaged, matching the full repaint above.
    frames_.Show(surface_, {view.Whole()});
  }

  WaylandGlobals& globals_;
  GlyphPainter& painter_;
  const Text& prompt_;
  view::FaceId face_;
  bool stop_icon_;
  ShmFrames frames_;
  PixelRect text_;
  int content_height_ = 0;
  int text_x_ = 0;
  int width_ = 0;
  int height_ = 0;
  PixelRect button_;
  wl_surface* surface_ = nullptr;
  xdg_surface* xdg_surface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  bool over_button_ = false;
  bool pressing_ = false;
  bool answered_ = false;
};

}  // namespace

int RunMessageDialog(WaylandGlobals& globals, fonts::FontFaces& faces, GlyphPainter& painter,
                     const Text& prompt, int style, const Text& title) {
  // Without an xdg_wm_base no toplevel can be made, so the window is skipped.
  if (globals.WmBase() != nullptr) {
    MessageDialog dialog(globals, faces, painter, prompt, style, title);
    // When Run returns false the dialog is destroyed at the end of this block, before the message
    // is printed.
    if (dialog.Run()) return kMsgBoxOk;
  }
  // Without a shell for windows, or with the connection gone, the message still reaches the
  // user's terminal or journal.
  std::fprintf(stderr, "%s: %s\n", ToUtf8(title).c_str(), ToUtf8(prompt).c_str());
  // kMsgBoxOk on every path, whatever the style.
  return kMsgBoxOk;
}

}  // namespace platform::wayland
