// The connection to the Wayland compositor and the globals the view binds: the compositor,
// shared memory, the seat's pointer and keyboard, the outputs with their logical places, and
// the shells and helpers the sign and its message boxes use. Input events go to the target that
// owns the surface they concern.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/view/pixel_rect.h"
#include "platform/wayland/key_map.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_pointer;
struct wl_keyboard;
struct wl_output;
struct wl_surface;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zwp_relative_pointer_manager_v1;
struct zwp_relative_pointer_v1;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct xdg_wm_base;
struct wl_buffer;

namespace platform::wayland {

// What a surface's owner hears of the seat. Positions are surface-local logical pixels; times
// are the compositor's milliseconds; buttons are Linux input codes, keys XKB keysyms as the
// keyboard's keymap gives them.
class InputTarget {
 public:
  virtual ~InputTarget() = default;
  virtual void PointerEntered(std::uint32_t serial, double x, double y) = 0;
  virtual void PointerLeft() {}
  virtual void PointerMoved(std::uint32_t time, double x, double y) = 0;
  virtual void PointerMovedBy(double dx, double dy) = 0;
  virtual void ButtonChanged(std::uint32_t time, std::uint32_t button, bool pressed) = 0;
  virtual void KeyPressed(std::uint32_t /*keysym*/) {}
};

class WaylandGlobals;

struct Output {
  WaylandGlobals* owner = nullptr;
  wl_output* output = nullptr;
  std::uint32_t name = 0;  // the registry's
  zxdg_output_v1* xdg_output = nullptr;
  view::PixelRect logical;  // the place and size on the desktop, in logical pixels
  int scale = 1;
  // From wl_output until xdg-output tells the logical place.
  int mode_width = 0;
  int mode_height = 0;
};

class WaylandGlobals {
 public:
  // Connects to the compositor named by WAYLAND_DISPLAY and binds the globals. Null, with the
  // reason in `why_not`, when there is no compositor or it lacks the layer shell.
  static std::unique_ptr<WaylandGlobals> Connect(std::string& why_not);
  ~WaylandGlobals();
  WaylandGlobals(const WaylandGlobals&) = delete;
  WaylandGlobals& operator=(const WaylandGlobals&) = delete;

  wl_display* Display() const { return display_; }
  wl_compositor* Compositor() const { return compositor_; }
  wl_shm* Shm() const { return shm_; }
  zwlr_layer_shell_v1* LayerShell() const { return layer_shell_; }
  xdg_wm_base* WmBase() const { return wm_base_; }
  wp_fractional_scale_manager_v1* FractionalScale() const { return fractional_scale_; }
  wp_viewporter* Viewporter() const { return viewporter_; }
  bool HasRelativePointer() const { return relative_pointer_ != nullptr; }

  const std::vector<std::unique_ptr<Output>>& Outputs() const { return outputs_; }
  // The outputs' logical areas, in the compositor's order.
  std::vector<view::PixelRect> OutputAreas() const;
  const Output* OutputOf(const wl_output* output) const;
  // Called when the outputs have changed: one came or went (its object is already gone), or
  // one took a new place, size or scale.
  void OnOutputsChanged(std::function<void()> handler) { outputs_changed_ = std::move(handler); }
  // The Shift, Ctrl and Alt keys held, as the forms' key bits, by the keyboard's last report.
  // The compositor reports them only to the client that has the keyboard's focus.
  int HeldKeys() const { return key_map_.HeldKeys(); }

  // Sends what is buffered, waits for events up to `timeout_ns` (none: as long as it takes)
  // and dispatches them. False when the connection is lost.
  bool Dispatch(std::optional<std::int64_t> timeout_ns);

  // Routes the seat's events on `surface` to `target`; null removes the route.
  void Route(wl_surface* surface, InputTarget* target);

 private:
  WaylandGlobals() = default;

  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void GlobalRemove(void* data, wl_registry* registry, std::uint32_t name);
  void AddOutput(std::uint32_t name, std::uint32_t version);
  void WatchOutput(Output& output);
  void SeatCapabilities(std::uint32_t capabilities);
  InputTarget* TargetOf(wl_surface* surface) const;
  // Loads the arrow of the cursor theme, before any event needs it. The arrow alone: a whole
  // theme (libwayland-cursor's way) takes long enough to read that a stream of pointer events
  // overflowed the connection meanwhile, and its hundreds of images stay in shared memory.
  void LoadArrow();
  // Shows the desktop's arrow over our surfaces; without a cursor theme the compositor keeps
  // the one it shows.
  void ShowArrow(std::uint32_t serial);
  void OutputsChanged();

  struct Listeners;
  friend struct Listeners;

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  KeyMap key_map_;
  zwlr_layer_shell_v1* layer_shell_ = nullptr;
  zxdg_output_manager_v1* xdg_output_manager_ = nullptr;
  zwp_relative_pointer_manager_v1* relative_manager_ = nullptr;
  zwp_relative_pointer_v1* relative_pointer_ = nullptr;
  wp_fractional_scale_manager_v1* fractional_scale_ = nullptr;
  wp_viewporter* viewporter_ = nullptr;
  xdg_wm_base* wm_base_ = nullptr;
  wl_buffer* arrow_ = nullptr;
  int arrow_width_ = 0;
  int arrow_height_ = 0;
  int arrow_hot_x_ = 0;
  int arrow_hot_y_ = 0;
  wl_surface* cursor_surface_ = nullptr;
  std::vector<std::unique_ptr<Output>> outputs_;
  std::function<void()> outputs_changed_;

  std::vector<std::pair<wl_surface*, InputTarget*>> routes_;
  InputTarget* pointer_focus_ = nullptr;
  InputTarget* keyboard_focus_ = nullptr;
};

}  // namespace platform::wayland
