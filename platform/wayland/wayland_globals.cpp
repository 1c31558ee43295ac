/*
 * Connects to the compositor and binds from the registry the globals the Wayland view uses, then
 * keeps the outputs, the seat's pointer and keyboard, and an arrow cursor. Registry callbacks
 * create and drop Output records. Each output's listeners fill in its logical area and call
 * OutputsChanged, which passes the news on to the outputs_changed_ callback. Pointer and keyboard
 * events go to whichever InputTarget routes_ pairs with the entered surface, and the current one
 * is kept in pointer_focus_ and keyboard_focus_. Connect, with its two round trips, must succeed
 * before anything else runs; after that, Dispatch is the loop's only wait, reading and dispatching
 * events until an optional deadline.
 */
#include "platform/wayland/wayland_globals.h"

#include <X11/Xcursor/Xcursor.h>
#include <poll.h>
#include <sys/mman.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/wayland/layer_shell_protocol.h"
#include "platform/wayland/shm_pool.h"
#include "relative-pointer-unstable-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {
namespace {

// The version asked for is the least of what the compositor offers, what this code wants and what
// the generated interface knows: offered 9, wanted 4, interface 6 binds version 4.
template <typename Proxy>
Proxy* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
            std::uint32_t offered, std::uint32_t wanted) {
  const std::uint32_t version =
      std::min({offered, wanted, static_cast<std::uint32_t>(interface.version)});
  return static_cast<Proxy*>(wl_registry_bind(registry, name, &interface, version));
}

// The compositor pings to check that the client still answers; the pong carries the same serial
// back.
void Ping(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener{.ping = Ping};

}  // namespace

struct WaylandGlobals::Listeners {
  // The seat, pointer, relative-pointer and keyboard listeners get the WaylandGlobals as their
  // data; the output listeners get an Output instead.
  static WaylandGlobals& Of(void* data) { return *static_cast<WaylandGlobals*>(data); }

  // The seat.
  static void Capabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    Of(data).SeatCapabilities(capabilities);
  }
  static void SeatName(void*, wl_seat*, const char*) {}
  static constexpr wl_seat_listener kSeat{.capabilities = Capabilities, .name = SeatName};

  // The pointer.
  static void Enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                    wl_fixed_t x, wl_fixed_t y) {
    WaylandGlobals& globals = Of(data);
    // A surface that has no route leaves the focus null, so motion and buttons are dropped until
    // the pointer enters a routed surface.
    globals.pointer_focus_ = globals.TargetOf(surface);
    if (globals.pointer_focus_ != nullptr) {
      // The cursor is set again on every entry with that entry's serial, before the target hears
      // of the entry.
      globals.ShowArrow(serial);
      globals.pointer_focus_->PointerEntered(serial, wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
  }
  static void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    WaylandGlobals& globals = Of(data);
    // The focus is cleared even when the surface left had no target.
    if (globals.pointer_focus_ != nullptr) globals.pointer_focus_->PointerLeft();
    globals.pointer_focus_ = nullptr;
  }
  static void Motion(void* data, wl_pointer*, std::uint32_t time, wl_fixed_t x, wl_fixed_t y) {
    if (InputTarget* target = Of(data).pointer_focus_) {
      target->PointerMoved(time, wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
  }
  static void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t time,
                     std::uint32_t button, std::uint32_t state) {
    if (InputTarget* target = Of(data).pointer_focus_) {
      // Any state other than pressed counts as a release.
      target->ButtonChanged(time, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
    }
  }
  // Every slot of the listener gets a function, even for events that are ignored, because
  // libwayland calls whatever the slot holds.
  static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
  static void Frame(void*, wl_pointer*) {}
  static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
  static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  static void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  static void AxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  static constexpr wl_pointer_listener kPointer{.enter = Enter,
                                                .leave = Leave,
                                                .motion = Motion,
                                                .button = Button,
                                                .axis = Axis,
                                                .frame = Frame,
                                                .axis_source = AxisSource,
                                                .axis_stop = AxisStop,
                                                .axis_discrete = AxisDiscrete,
                                                .axis_value120 = AxisValue120};

  static void Relative(void* data, zwp_relative_pointer_v1*, std::uint32_t, std::uint32_t,
                       wl_fixed_t dx, wl_fixed_t dy, wl_fixed_t, wl_fixed_t) {
    // The accelerated deltas: the ones the cursor on the screen moved by.
    if (InputTarget* target = Of(data).pointer_focus_) {
      // Relative motion goes to the same focused target as absolute motion, and is dropped when no
      // routed surface has the pointer.
      target->PointerMovedBy(wl_fixed_to_double(dx), wl_fixed_to_double(dy));
    }
  }
  static constexpr zwp_relative_pointer_v1_listener kRelative{.relative_motion = Relative};

  // The keyboard. Its codes mean what the keymap that comes with them says.
  static void Keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                     std::uint32_t size) {
    // The keymap comes as a file descriptor and a size; key_map_ reads it, and later key codes are
    // translated through it.
    Of(data).key_map_.Load(format, fd, size);
  }
  static void KeyEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
    WaylandGlobals& globals = Of(data);
    // The keyboard follows the same routes as the pointer; an unrouted surface leaves keyboard
    // input with no target.
    globals.keyboard_focus_ = globals.TargetOf(surface);
  }
  static void KeyLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    Of(data).keyboard_focus_ = nullptr;
  }
  static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                  std::uint32_t state) {
    WaylandGlobals& globals = Of(data);
    InputTarget* target = globals.keyboard_focus_;
    // Only presses reach the target; releases are dropped, and since RepeatInfo is ignored, a held
    // key gives one KeyPressed.
    if (target != nullptr && state == WL_KEYBOARD_KEY_STATE_PRESSED) {
      target->KeyPressed(globals.key_map_.SymbolOf(key));
    }
  }
  static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                        std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    // The modifier state is kept in key_map_, so the next SymbolOf sees Shift and the lock keys.
    Of(data).key_map_.SetModifiers(depressed, latched, locked, group);
  }
  static void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
  static constexpr wl_keyboard_listener kKeyboard{.keymap = Keymap,
                                                  .enter = KeyEnter,
                                                  .leave = KeyLeave,
                                                  .key = Key,
                                                  .modifiers = Modifiers,
                                                  .repeat_info = RepeatInfo};

  // The outputs. wl_output gives the scale and, until xdg-output tells better, a size.
  static void Geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, const char*, const char*, std::int32_t) {}
  static void Mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                   std::int32_t height, std::int32_t) {
    auto& output = *static_cast<Output*>(data);
    // Only the current mode counts; the other modes an output lists are skipped.
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    output.mode_width = width;
    output.mode_height = height;
  }
  // The end of a round of changes: of wl_output's and, from xdg-output's version 3 on, of
  // xdg-output's too.
  static void OutputDone(void* data, wl_output*) {
    auto& output = *static_cast<Output*>(data);
    // Without xdg-output, the logical size is the mode divided by the scale: 3840 x 2160 at scale
    // 2 gives 1920 x 1080. The position is left as it was.
    if (output.xdg_output == nullptr) {
      output.logical.w = output.mode_width / std::max(1, output.scale);
      output.logical.h = output.mode_height / std::max(1, output.scale);
    }
    // The Output's owner is the WaylandGlobals, so this reaches the outputs_changed_ callback.
    output.owner->OutputsChanged();
  }
  static void OutputName(void*, wl_output*, const char*) {}
  static void Scale(void* data, wl_output*, std::int32_t factor) {
    // A factor below 1 counts as 1, which keeps the division in OutputDone away from zero.
    static_cast<Output*>(data)->scale = std::max(1, factor);
  }
  static constexpr wl_output_listener kOutput{.geometry = Geometry,
                                              .mode = Mode,
                                              .done = OutputDone,
                                              .scale = Scale,
                                              .name = OutputName,
                                              .description = OutputName};

  static void LogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
    auto& output = *static_cast<Output*>(data);
    // Once an output has an xdg_output, its done events no longer derive a size from the mode, so
    // these values stand.
    output.logical.x = x;
    output.logical.y = y;
  }
  static void LogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
    auto& output = *static_cast<Output*>(data);
    output.logical.w = width;
    output.logical.h = height;
  }
  static void XdgDone(void* data, zxdg_output_v1*) {
    // Both the wl_output and the xdg-output done events report a change, so one round can call
    // OutputsChanged more than once.
    static_cast<Output*>(data)->owner->OutputsChanged();
  }
  static void XdgName(void*, zxdg_output_v1*, const char*) {}
  static void XdgDescription(void*, zxdg_output_v1*, const char*) {}
  static constexpr zxdg_output_v1_listener kXdgOutput{.logical_position = LogicalPosition,
                                                      .logical_size = LogicalSize,
                                                      .done = XdgDone,
                                                      .name = XdgName,
                                                      .description = XdgDescription};
};

std::unique_ptr<WaylandGlobals> WaylandGlobals::Connect(std::string& why_not) {
  // libwayland would fall back on "wayland-0", which is no session's choice: a program
  // started outside a Wayland session would then name a display that nobody asked for.
  const char* name = std::getenv("WAYLAND_DISPLAY");
  // WAYLAND_SOCKET, a socket handed over by the parent, also counts as a display.
  const char* socket = std::getenv("WAYLAND_SOCKET");
  const bool named = name != nullptr && *name != '\0';
  if (!named && (socket == nullptr || *socket == '\0')) {
    why_not =
        "no Wayland display: WAYLAND_DISPLAY is not set; the Wayland view needs a Wayland "
        "desktop session";
    return nullptr;
  }
  std::unique_ptr<WaylandGlobals> globals(new WaylandGlobals());
  // With a null name, libwayland itself picks WAYLAND_SOCKET or else WAYLAND_DISPLAY, the
  // variables checked above.
  globals->display_ = wl_display_connect(nullptr);
  if (globals->display_ == nullptr) {
    why_not = named ? std::string("cannot connect to the Wayland display \"") + name + "\""
                    : std::string("cannot connect to the Wayland socket that WAYLAND_SOCKET names");
    return nullptr;
  }
  // Static, because the registry keeps a pointer to its listener for the whole connection.
  static const wl_registry_listener registry_listener{.global = Global,
                                                      .global_remove = GlobalRemove};
  globals->registry_ = wl_display_get_registry(globals->display_);
  // The globals live on the heap, so the address given as listener data stays fixed when the
  // unique_ptr moves to the caller.
  wl_registry_add_listener(globals->registry_, &registry_listener, globals.get());
  // The first round trip brings the globals, the second the outputs' and the seat's details.
  if (wl_display_roundtrip(globals->display_) < 0 || wl_display_roundtrip(globals->display_) < 0) {
    why_not = "the Wayland display closed the connection";
    return nullptr;
  }
  // On each failed check the unique_ptr destroys the globals, and the destructor closes the
  // connection. A seat is not required: without one the sign still shows but gets no input.
  if (globals->compositor_ == nullptr || globals->shm_ == nullptr) {
    why_not = "the Wayland compositor offers no wl_compositor or wl_shm";
    return nullptr;
  }
  if (globals->layer_shell_ == nullptr) {
    why_not =
        "the Wayland compositor offers no layer shell (zwlr_layer_shell_v1), which the sign "
        "needs to stand at its place on the desktop";
    return nullptr;
  }
  if (globals->outputs_.empty()) {
    why_not = "the Wayland compositor has no output to show the sign on";
    return nullptr;
  }
  // The arrow is loaded only now, because it needs wl_shm and wl_compositor, which the checks
  // above have confirmed.
  globals->LoadArrow();
  return globals;
}

WaylandGlobals::~WaylandGlobals() {
  // The cursor's surface and buffer are destroyed while the connection is still open; the
  // disconnect comes last.
  if (cursor_surface_ != nullptr) wl_surface_destroy(cursor_surface_);
  if (arrow_ != nullptr) wl_buffer_destroy(arrow_);
  if (display_ != nullptr) wl_display_disconnect(display_);
}

void WaylandGlobals::Global(void* data, wl_registry* registry, std::uint32_t name,
                            const char* interface, std::uint32_t version) {
  WaylandGlobals& globals = *static_cast<WaylandGlobals*>(data);
  const std::string_view which = interface;
  if (which == wl_compositor_interface.name) {
    // Version 4 brings damage in buffer pixels.
    globals.compositor_ = Bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
  } else if (which == wl_shm_interface.name) {
    globals.shm_ = Bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (which == wl_seat_interface.name && globals.seat_ == nullptr) {
    globals.seat_ = Bind<wl_seat>(registry, name, wl_seat_interface, version, 5);
    wl_seat_add_listener(globals.seat_, &Listeners::kSeat, &globals);
  } else if (which == wl_output_interface.name) {
    // Outputs may be announced before the xdg-output manager; the branch below then catches them
    // up.
    globals.AddOutput(name, version);
  } else if (which == zwlr_layer_shell_v1_interface.name) {
    globals.layer_shell_ =
        Bind<zwlr_layer_shell_v1>(registry, name, zwlr_layer_shell_v1_interface, version, 4);
  } else if (which == zxdg_output_manager_v1_interface.name) {
    globals.xdg_output_manager_ =
        Bind<zxdg_output_manager_v1>(registry, name, zxdg_output_manager_v1_interface, version, 3);
    // WatchOutput skips outputs that already have an xdg_output, so a second pass adds none twice.
    for (const auto& output : globals.outputs_) globals.WatchOutput(*output);
  } else if (which == zwp_relative_pointer_manager_v1_interface.name) {
    globals.relative_manager_ = Bind<zwp_relative_pointer_manager_v1>(
        registry, name, zwp_relative_pointer_manager_v1_interface, version, 1);
  } else if (which == wp_fractional_scale_manager_v1_interface.name) {
    globals.fractional_scale_ = Bind<wp_fractional_scale_manager_v1>(
        registry, name, wp_fractional_scale_manager_v1_interface, version, 1);
  } else if (which == wp_viewporter_interface.name) {
    globals.viewporter_ = Bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1);
  } else if (which == xdg_wm_base_interface.name) {
    globals.wm_base_ = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 2);
    // The listener is added at once so that no ping goes unanswered.
    xdg_wm_base_add_listener(globals.wm_base_, &kWmBaseListener, &globals);
  }
}

void WaylandGlobals::GlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  WaylandGlobals& globals = *static_cast<WaylandGlobals*>(data);
  // Only outputs are looked for; the removal of any other global is ignored.
  const auto gone = std::find_if(globals.outputs_.begin(), globals.outputs_.end(),
                                 [name](const auto& output) { return output->name == name; });
  if (gone == globals.outputs_.end()) return;
  if ((*gone)->xdg_output != nullptr) zxdg_output_v1_destroy((*gone)->xdg_output);
  // From wl_output version 3 the release request also frees the compositor's side; an older proxy
  // can only be destroyed on the client side.
  if (wl_output_get_version((*gone)->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release((*gone)->output);
  } else {
    wl_output_destroy((*gone)->output);
  }
  globals.outputs_.erase(gone);
  // The output is erased before the callback runs, so OutputAreas no longer lists it.
  globals.OutputsChanged();
}

void WaylandGlobals::AddOutput(std::uint32_t name, std::uint32_t version) {
  auto output = std::make_unique<Output>();
  output->owner = this;
  output->name = name;
  // Each Output sits behind a unique_ptr, so the address given as listener data stays valid while
  // outputs_ grows.
  output->output = Bind<wl_output>(registry_, name, wl_output_interface, version, 3);
  wl_output_add_listener(output->output, &Listeners::kOutput, output.get());
  WatchOutput(*output);
  outputs_.push_back(std::move(output));
}

void WaylandGlobals::WatchOutput(Output& output) {
  // Nothing happens without a manager; the manager's own registry branch later calls this again
  // for every output.
  if (xdg_output_manager_ == nullptr || output.xdg_output != nullptr) return;
  output.xdg_output = zxdg_output_manager_v1_get_xdg_output(xdg_output_manager_, output.output);
  zxdg_output_v1_add_listener(output.xdg_output, &Listeners::kXdgOutput, &output);
}

void WaylandGlobals::SeatCapabilities(std::uint32_t capabilities) {
  // One seat version serves both devices the seat hands out, so one check decides release or
  // destroy for both.
  const bool can_release = wl_seat_get_version(seat_) >= WL_POINTER_RELEASE_SINCE_VERSION;
  // A pointer or keyboard that the seat no longer has (the mouse unplugged, a virtual keyboard
  // closed) is let go: the compositor sends it nothing more, and one that comes back is asked
  // for anew.
  if ((capabilities & WL_SEAT_CAPABILITY_POINTER) == 0 && pointer_ != nullptr) {
    // The target is told the pointer left, as a leave event would tell it, before the pointer goes
    // away.
    if (pointer_focus_ != nullptr) pointer_focus_->PointerLeft();
    pointer_focus_ = nullptr;
    // The relative pointer wraps the pointer, so it is destroyed first.
    if (relative_pointer_ != nullptr) zwp_relative_pointer_v1_destroy(relative_pointer_);
    relative_pointer_ = nullptr;
    if (can_release) {
      wl_pointer_release(pointer_);
    } else {
      wl_pointer_destroy(pointer_);
    }
    pointer_ = nullptr;
  }
  if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) == 0 && keyboard_ != nullptr) {
    // The keyboard focus is cleared without telling the target.
    keyboard_focus_ = nullptr;
    if (can_release) {
      wl_keyboard_release(keyboard_);
    } else {
      wl_keyboard_destroy(keyboard_);
    }
    keyboard_ = nullptr;
  }
  // Lost devices are dropped before new ones are asked for; a capability that is still there, with
  // its device, is left as it is.
  if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && pointer_ == nullptr) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &Listeners::kPointer, this);
    // Capabilities arrive in the second round trip, after the first has bound every global, so
    // relative_manager_ is known by then.
    if (relative_manager_ != nullptr) {
      relative_pointer_ =
          zwp_relative_pointer_manager_v1_get_relative_pointer(relative_manager_, pointer_);
      zwp_relative_pointer_v1_add_listener(relative_pointer_, &Listeners::kRelative, this);
    }
  }
  if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && keyboard_ == nullptr) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &Listeners::kKeyboard, this);
  }
}

void WaylandGlobals::LoadArrow() {
  // The usual cursor size; the theme named by XCURSOR_THEME, else the default one. libXcursor
  // reads one cursor file from the theme's folders, without any display.
  constexpr int kCursorSize = 24;
  const char* size = std::getenv("XCURSOR_SIZE");
  // An unset, zero, negative or non-numeric XCURSOR_SIZE falls back to 24.
  const int pixels = size != nullptr && std::atoi(size) > 0 ? std::atoi(size) : kCursorSize;
  const char* theme = std::getenv("XCURSOR_THEME");
  XcursorImage* image = XcursorLibraryLoadImage("left_ptr", theme, pixels);
  if (image == nullptr) image = XcursorLibraryLoadImage("default", theme, pixels);
  // Without either cursor there is no arrow; ShowArrow then does nothing, and the compositor's
  // cursor is not set.
  if (image == nullptr) return;
  const int width = static_cast<int>(image->width);
  const int height = static_cast<int>(image->height);
  // Four bytes a pixel: a 24 x 24 cursor takes 2304 bytes.
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  const MappedPool mapped = MapPool(shm_, bytes, "orvanta-arrow");
  if (mapped.pool != nullptr) {
    // Xcursor's pixels are premultiplied ARGB in native words, as wl_shm's ARGB8888 is.
    std::memcpy(mapped.memory, image->pixels, bytes);
    // The client's mapping is no longer needed once the pixels are copied; the pool keeps the
    // memory.
    munmap(mapped.memory, mapped.size);
    arrow_ =
        wl_shm_pool_create_buffer(mapped.pool, 0, width, height, width * 4, WL_SHM_FORMAT_ARGB8888);
    // A buffer made from a pool outlives the pool's destruction, so arrow_ stays usable.
    wl_shm_pool_destroy(mapped.pool);
    arrow_width_ = width;
    arrow_height_ = height;
    arrow_hot_x_ = static_cast<int>(image->xhot);
    arrow_hot_y_ = static_cast<int>(image->yhot);
    // The cursor surface exists only when arrow_ does, so ShowArrow's check on arrow_ covers both.
    cursor_surface_ = wl_compositor_create_surface(compositor_);
  }
  XcursorImageDestroy(image);
}

void WaylandGlobals::ShowArrow(std::uint32_t serial) {
  if (arrow_ == nullptr) return;
  // Attach, damage and commit are repeated on every entry; ShowArrow is reached from a pointer's
  // enter event, so pointer_ is set there.
  wl_surface_attach(cursor_surface_, arrow_, 0, 0);
  wl_surface_damage(cursor_surface_, 0, 0, arrow_width_, arrow_height_);
  wl_surface_commit(cursor_surface_);
  wl_pointer_set_cursor(pointer_, serial, cursor_surface_, arrow_hot_x_, arrow_hot_y_);
}

bool WaylandGlobals::Dispatch(std::optional<std::int64_t> timeout_ns) {
  // libwayland reads from the socket only once the queue is empty, so queued events are dispatched
  // until prepare_read succeeds.
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) return false;
  }
  // A full socket is flushed again at the next round; anything else is a lost connection,
  // which the read reports.
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(display_);
    return false;
  }
  // Rounded up, so that a tick is never woken for a millisecond early and slept again.
  constexpr std::int64_t kNsPerMs = 1'000'000;
  // 1,500,000 ns gives 2 ms; zero or a negative time gives 0, a poll that does not wait; no
  // timeout gives -1, which waits for events.
  const int wait_ms =
      timeout_ns
          ? static_cast<int>((std::max<std::int64_t>(0, *timeout_ns) + kNsPerMs - 1) / kNsPerMs)
          : -1;
  pollfd watched{wl_display_get_fd(display_), POLLIN, 0};
  const int ready = poll(&watched, 1, wait_ms);
  // Each successful prepare_read ends in exactly one read or one cancel, as libwayland requires.
  if (ready > 0 && (watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
    if (wl_display_read_events(display_) < 0) return false;
  } else {
    wl_display_cancel_read(display_);
  }
  // Dispatches whatever the read brought; false means the connection failed.
  return wl_display_dispatch_pending(display_) >= 0;
}

void WaylandGlobals::OutputsChanged() {
  // Until a callback is set, changes of the outputs notify nobody.
  if (outputs_changed_) outputs_changed_();
}

std::vector<view::PixelRect> WaylandGlobals::OutputAreas() const {
  std::vector<view::PixelRect> areas;
  // The areas come in outputs_ order and include outputs whose size has not arrived yet.
  for (const auto& output : outputs_) areas.push_back(output->logical);
  return areas;
}

const Output* WaylandGlobals::OutputOf(const wl_output* output) const {
  for (const auto& known : outputs_) {
    if (known->output == output) return known.get();
  }
  return nullptr;
}

// Rerouting a surface takes the focus from its old target, so no event reaches a target that is no
// longer the surface's.
void WaylandGlobals::Route(wl_surface* surface, InputTarget* target) {
  if (InputTarget* old = TargetOf(surface); old != nullptr && old != target) {
    if (pointer_focus_ == old) pointer_focus_ = nullptr;
    if (keyboard_focus_ == old) keyboard_focus_ = nullptr;
  }
  // At most one route per surface; a null target only removes it.
  std::erase_if(routes_, [surface](const auto& route) { return route.first == surface; });
  if (target != nullptr) routes_.emplace_back(surface, target);
}

InputTarget* WaylandGlobals::TargetOf(wl_surface* surface) const {
  for (const auto& [known, target] : routes_) {
    if (known == surface) return target;
  }
  return nullptr;
}

}  // namespace platform::wayland
