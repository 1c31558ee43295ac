/*
 * Drives a Wayland compositor as a user would, through one client connection that the constructor
 * sets up in a fixed order. It applies the environment, connects, and does a roundtrip so that the
 * registry's globals are collected. Then it binds the seat and the virtual pointer manager,
 * creates the pointer, and, if the compositor offers it, binds the foreign toplevel manager. Each
 * pointer action sends its request and then a frame, does a roundtrip, and pauses briefly. Window
 * names gather in toplevel_names_ through static listeners, which are handed that vector as their
 * data pointer.
 */
#include "tests/wayland/test_seat.h"

#include <wayland-client.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace wayland_tests {
namespace {

// The environment of the connection: libwayland reads it from our own.
void UseEnvironment(const std::map<std::string, std::string>& environment) {
  // Overwrites any existing value in the whole process, because wl_display_connect(nullptr) later
  // reads WAYLAND_DISPLAY and XDG_RUNTIME_DIR from this environment.
  for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
}

// Appends one "window" line for each new toplevel, followed by that toplevel's "title:" and
// "app_id:" lines in the order the events arrive. A title that changes is appended again, so the
// list only grows.
struct ToplevelListeners {
  static void Title(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
    static_cast<std::vector<std::string>*>(data)->push_back(std::string("title:") + title);
  }
  static void AppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* id) {
    static_cast<std::vector<std::string>*>(data)->push_back(std::string("app_id:") + id);
  }
  static void Output(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
  static void State(void*, zwlr_foreign_toplevel_handle_v1*, wl_array*) {}
  static void Done(void*, zwlr_foreign_toplevel_handle_v1*) {}
  static void Closed(void*, zwlr_foreign_toplevel_handle_v1*) {}
  static void Parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}
  // Each event of the handle has a function, including the ignored ones, because libwayland calls
  // whichever entry the event names.
  static constexpr zwlr_foreign_toplevel_handle_v1_listener kHandle{.title = Title,
                                                                    .app_id = AppId,
                                                                    .output_enter = Output,
                                                                    .output_leave = Output,
                                                                    .state = State,
                                                                    .done = Done,
                                                                    .closed = Closed,
                                                                    .parent = Parent};

  static void Toplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                       zwlr_foreign_toplevel_handle_v1* handle) {
    static_cast<std::vector<std::string>*>(data)->push_back("window");
    // The handle shares the manager's vector, so its title lands right after its "window" line.
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kHandle, data);
  }
  static void Finished(void*, zwlr_foreign_toplevel_manager_v1*) {}
  static constexpr zwlr_foreign_toplevel_manager_v1_listener kManager{.toplevel = Toplevel,
                                                                      .finished = Finished};
};

// Keyed by interface name, so a later global of the same interface, such as a second output,
// replaces the earlier name. The offered version is ignored, and bind asks for a fixed one.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
  auto& found = *static_cast<std::map<std::string, std::uint32_t>*>(data);
  found[interface] = name;
  (void)registry;
}
// Removals are ignored, so globals_ can keep the names of globals that are gone.
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

}  // namespace

TestSeat::TestSeat(const std::map<std::string, std::string>& environment, int screen_width,
                   int screen_height)
    : width_(screen_width), height_(screen_height) {
  // This must come before the connect, which reads the variables.
  UseEnvironment(environment);
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr) throw std::runtime_error("the test seat cannot connect to sway");
  // The registry keeps telling of globals that come later (another output), so what it fills
  // lives as long as the seat.
  std::map<std::string, std::uint32_t>& found = globals_;
  static const wl_registry_listener listener{.global = Global, .global_remove = GlobalRemove};
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &listener, &found);
  // Returns once the compositor has announced its globals, so found is filled before any bind.
  wl_display_roundtrip(display_);
  // Yields nullptr when the compositor never announced the interface.
  const auto bind = [&](const wl_interface& interface, std::uint32_t version) -> void* {
    const auto at = found.find(interface.name);
    if (at == found.end()) return nullptr;
    return wl_registry_bind(registry_, at->second, &interface, version);
  };
  seat_ = static_cast<wl_seat*>(bind(wl_seat_interface, 1));
  manager_ = static_cast<zwlr_virtual_pointer_manager_v1*>(
      bind(zwlr_virtual_pointer_manager_v1_interface, 1));
  if (seat_ == nullptr || manager_ == nullptr) {
    throw std::runtime_error("sway offers no virtual pointer");
  }
  pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager_, seat_);
  // This manager is optional: without it, Toplevels stays empty.
  toplevels_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(
      bind(zwlr_foreign_toplevel_manager_v1_interface, 2));
  if (toplevels_ != nullptr) {
    zwlr_foreign_toplevel_manager_v1_add_listener(toplevels_, &ToplevelListeners::kManager,
                                                  &toplevel_names_);
  }
  // Lets the compositor answer the binds, for example with the windows that already exist, before
  // the constructor returns.
  wl_display_roundtrip(display_);
}

TestSeat::~TestSeat() {
  if (display_ != nullptr) wl_display_disconnect(display_);
}

// Leaves pointer_ null, so PlugIn must come before any other pointer call. The roundtrip makes
// sure the destroy was handled, and the pause gives the sign time to react.
void TestSeat::Unplug() {
  zwlr_virtual_pointer_v1_destroy(pointer_);
  pointer_ = nullptr;
  wl_display_roundtrip(display_);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

void TestSeat::PlugIn() {
  pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager_, seat_);
  wl_display_roundtrip(display_);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// Milliseconds since construction, truncated to 32 bits. For example, 1.5 s after construction
// this is 1500.
std::uint32_t TestSeat::Now() {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start_)
                                        .count());
}

// The frame closes the group of events just sent. The roundtrip waits until the compositor has
// handled them.
void TestSeat::Frame() {
  zwlr_virtual_pointer_v1_frame(pointer_);
  wl_display_roundtrip(display_);
  // The compositor hands the events on to the sign, which takes a moment to answer.
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
}

// Positions are fractions of width_ by height_. For example, with 1024 x 768, x 433 lands at
// 433/1024 of the layout's width. SetDesktopSize must follow any change of the outputs.
void TestSeat::MoveTo(int x, int y) {
  zwlr_virtual_pointer_v1_motion_absolute(
      pointer_, Now(), static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
      static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_));
  Frame();
}

// The offset i % 40 walks x through 0..39, and (i / 40) % 40 steps y each 40 moves, covering a 40
// x 40 square that repeats every 1600 moves. For example, i = 85 gives x + 5, y + 2. There is no
// pause per move, and a roundtrip comes only after moves 499, 999, and so on, plus once at the
// end.
void TestSeat::Sweep(int x, int y, int count) {
  for (int i = 0; i < count; ++i) {
    zwlr_virtual_pointer_v1_motion_absolute(pointer_, Now(), static_cast<std::uint32_t>(x + i % 40),
                                            static_cast<std::uint32_t>(y + (i / 40) % 40),
                                            static_cast<std::uint32_t>(width_),
                                            static_cast<std::uint32_t>(height_));
    zwlr_virtual_pointer_v1_frame(pointer_);
    // Our own queue to the compositor must not overflow either: let it catch up now and then.
    if (i % 500 == 499) wl_display_roundtrip(display_);
  }
  wl_display_roundtrip(display_);
}

// Each step's target is computed from the total, so rounding never adds up. For example, dx 10
// over 3 steps gives targets 3, 6, 10, which are deltas 3, 3, 4. A steps value of 0 or less sends
// nothing.
void TestSeat::MoveBy(int dx, int dy, int steps) {
  int done_x = 0;
  int done_y = 0;
  for (int step = 1; step <= steps; ++step) {
    const int to_x = dx * step / steps;
    const int to_y = dy * step / steps;
    zwlr_virtual_pointer_v1_motion(pointer_, Now(), wl_fixed_from_int(to_x - done_x),
                                   wl_fixed_from_int(to_y - done_y));
    Frame();
    done_x = to_x;
    done_y = to_y;
  }
}

// The button is a Linux input code such as kLeft.
void TestSeat::Press(std::uint32_t button) {
  zwlr_virtual_pointer_v1_button(pointer_, Now(), button, WL_POINTER_BUTTON_STATE_PRESSED);
  Frame();
}

void TestSeat::Release(std::uint32_t button) {
  zwlr_virtual_pointer_v1_button(pointer_, Now(), button, WL_POINTER_BUTTON_STATE_RELEASED);
  Frame();
}

void TestSeat::Click(std::uint32_t button) {
  Press(button);
  Release(button);
}

// Each Frame waits about 15 ms, so from press to press the clicks lie about gap + 30 ms apart.
void TestSeat::DoubleClick(std::uint32_t button, std::chrono::milliseconds gap) {
  Click(button);
  std::this_thread::sleep_for(gap);
  Click(button);
}

// A second roundtrip catches events that the compositor sends only in answer to the first. The
// list holds every window seen since construction, closed ones included.
std::vector<std::string> TestSeat::Toplevels() {
  wl_display_roundtrip(display_);
  wl_display_roundtrip(display_);
  return toplevel_names_;
}

}  // namespace wayland_tests
