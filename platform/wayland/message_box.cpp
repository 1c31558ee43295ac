/*
 * Shows a modal message box as a fixed-size xdg toplevel whose size, icon, text and button places
 * come from a layout made at the default DPI. Pointer and key input reach the box once it is
 * routed to it through the globals; each configure is acknowledged and the box is painted whole.
 * RunMessageBox dispatches until a button release, a key or a close answers it, and the destructor
 * then tears the surface down. Without a window shell, or with the connection lost, the message
 * goes to stderr instead.
 */
#include "platform/wayland/message_box.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/view/box_icon.h"
#include "platform/view/message_box_layout.h"
#include "platform/wayland/shm_frames.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {
namespace {

constexpr std::uint32_t kGround = 0xFFFFFF;
constexpr std::uint32_t kInk = 0x000000;
constexpr std::uint32_t kButtonFace = 0xE1E1E1;
constexpr std::uint32_t kButtonEdge = 0x0078D7;  // the default button's edge
constexpr int kButtonEdgeWidth = 2;

class MessageBox final : public InputTarget {
 public:
  // face_, set_ and layout_ are initialised in declaration order, which lets set_ use face_ and
  // layout_ use both.
  MessageBox(WaylandGlobals& globals, WaylandText& text, const Text& prompt, int style,
             const Text& title)
      : globals_(globals),
        text_(text),
        prompt_(prompt),
        face_(text.text.InterfaceFace()),
        set_(view::MessageTextAt(DisplayScale(DisplayScale::kDefaultDpi))),
        layout_(view::LayOutMessageBox(style,
                                       text.text.Measure(prompt, face_, set_.pixels,
                                                         set_.most_width, fonts::LongWords::kBreak),
                                       DisplayScale(DisplayScale::kDefaultDpi))),
        frames_(globals.Shm()) {
    surface_ = wl_compositor_create_surface(globals.Compositor());
    xdg_surface_ = xdg_wm_base_get_xdg_surface(globals.WmBase(), surface_);
    // Listeners are static because the proxy keeps a pointer to them for its whole life.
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
    xdg_toplevel_set_min_size(toplevel_, layout_.size.w, layout_.size.h);
    xdg_toplevel_set_max_size(toplevel_, layout_.size.w, layout_.size.h);
    // Routing comes before the first commit, so no input for the surface is missed.
    globals.Route(surface_, this);
    // This first commit carries no buffer; under xdg-shell it asks the compositor for the first
    // configure, which triggers Paint.
    wl_surface_commit(surface_);
  }

  ~MessageBox() override {
    // Unrouting first keeps events from reaching a destroyed box; the role objects go before the
    // surface they belong to.
    globals_.Route(surface_, nullptr);
    xdg_toplevel_destroy(toplevel_);
    xdg_surface_destroy(xdg_surface_);
    wl_surface_destroy(surface_);
    // Flushed so the box leaves the screen now, even if the caller does not dispatch again soon.
    wl_display_flush(globals_.Display());
  }

  MessageBox(const MessageBox&) = delete;
  MessageBox& operator=(const MessageBox&) = delete;

  // Waits until the box is answered; false when the connection is lost first.
  bool Run(const std::function<void()>& before_wait) {
    while (!answered_) {
      // Runs before each blocking wait; RunMessageBox's caller uses it to keep the sign presented
      // while the box is up.
      if (before_wait) before_wait();
      if (!globals_.Dispatch(std::nullopt)) return false;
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
      // Records whether the press began on the button: pressing off it, dragging on and releasing
      // does not answer.
      pressing_ = over_button_;
      return;
    }
    // A button answers when released over it, after a press on it.
    if (pressing_ && over_button_) answered_ = true;
    pressing_ = false;
  }
  // Enter and Escape press OK, as the system's boxes do.
  void KeyPressed(std::uint32_t keysym) override {
    // Space also answers.
    if (keysym == XKB_KEY_Return || keysym == XKB_KEY_KP_Enter || keysym == XKB_KEY_Escape ||
        keysym == XKB_KEY_space) {
      answered_ = true;
    }
  }

 private:
  static void Configure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto& box = *static_cast<MessageBox*>(data);
    // Each configure is acknowledged before painting, and each one paints the whole box anew.
    xdg_surface_ack_configure(surface, serial);
    box.Paint();
  }
  static void ToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
  static void Bounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
  static void Capabilities(void*, xdg_toplevel*, wl_array*) {}
  // Closing the window answers the box just as OK does.
  static void Close(void* data, xdg_toplevel*) { static_cast<MessageBox*>(data)->answered_ = true; }

  void Track(double x, double y) {
    const view::PixelRect& button = layout_.button;
    // Half-open bounds: x equal to button.x + button.w is already outside.
    over_button_ =
        x >= button.x && y >= button.y && x < button.x + button.w && y < button.y + button.h;
  }

  void DrawText(const PixelView& view, std::u16string_view text, const view::PixelRect& box,
                fonts::LongWords long_words) {
    // Places the text, turns the placement into glyphs and draws them clipped to the box.
    text_.painter.Draw(
        view, text_.painter.Glyphs(text_.text.Place(text, face_, set_.pixels, box, long_words)),
        box, kInk);
  }

  void Paint() {
    const view::PixelRect whole{0, 0, layout_.size.w, layout_.size.h};
    // The box is painted whole each time, so whatever its slot missed is painted too.
    std::vector<view::PixelRect> painted{whole};
    const PixelView view = frames_.Begin(whole.w, whole.h, kGround, painted);
    view.Fill(whole, kGround);
    const view::PixelRect& icon = layout_.icon;
    for (const view::IconLayer& layer : view::BoxIconLayers(layout_.icon_kind, icon.w)) {
      view.Blend(layer.coverage, icon.w, icon.h, icon.w, icon.x, icon.y, layer.colour, icon);
    }
    DrawText(view, prompt_, layout_.text, fonts::LongWords::kBreak);
    const view::PixelRect& button = layout_.button;
    view.Fill(button, kButtonEdge);
    // The face is inset by the edge width on every side: an 80 by 24 button gets a 76 by 20 face
    // at (+2, +2).
    view.Fill(view::PixelRect{button.x + kButtonEdgeWidth, button.y + kButtonEdgeWidth,
                              button.w - 2 * kButtonEdgeWidth, button.h - 2 * kButtonEdgeWidth},
              kButtonFace);
    const std::u16string ok = u"OK";
    const view::PixelSize label =
        text_.text.Measure(ok, face_, set_.pixels, button.w, fonts::LongWords::kKeep);
    // Centred in the button: a button 80 wide and a label 20 wide put the label 30 pixels in.
    DrawText(view, ok,
             view::PixelRect{button.x + (button.w - label.w) / 2,
                             button.y + (button.h - label.h) / 2, label.w + 1, label.h},
             fonts::LongWords::kKeep);
    // The whole box is marked damaged with the frame.
    frames_.Show(surface_, {whole});
  }

  WaylandGlobals& globals_;
  WaylandText& text_;
  const Text& prompt_;
  fonts::FaceId face_;
  view::MessageText set_;
  view::MessageBoxLayout layout_;
  ShmFrames frames_;
  wl_surface* surface_ = nullptr;
  xdg_surface* xdg_surface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  bool over_button_ = false;
  bool pressing_ = false;
  bool answered_ = false;
};

}  // namespace

int RunMessageBox(WaylandGlobals& globals, WaylandText& text, const Text& prompt, int style,
                  const Text& title, const std::function<void()>& before_wait) {
  // Only with an xdg window shell is a box shown; whichever way it ends, the answer is OK.
  if (globals.WmBase() != nullptr) {
    MessageBox box(globals, text, prompt, style, title);
    if (box.Run(before_wait)) return kMsgBoxOk;
  }
  // Without a shell for windows, or with the connection gone, the message still reaches the
  // user's terminal or journal.
  std::fprintf(stderr, "%s: %s\n", ToUtf8(title).c_str(), ToUtf8(prompt).c_str());
  return kMsgBoxOk;
}

}  // namespace platform::wayland
