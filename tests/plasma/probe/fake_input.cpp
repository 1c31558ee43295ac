/*
 * Drives the pointer and keys through KWin's fake-input protocol, turning text commands into
 * protocol requests. The Connection constructor finds the fake-input global through the registry,
 * binds it at version 4, authenticates and waits for KWin to handle that. ServeFakeInput builds
 * one Connection, prints "ready", then passes each stdin line to Do. Do ends with a roundtrip, so
 * "done" is printed only after KWin has processed the request. A failed constructor ends the
 * program with status 1; a bad command only prints an error, and the loop goes on.
 */
#include "tests/plasma/probe/fake_input.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "fake-input-client-protocol.h"

namespace kwin_probe {
namespace {

// Absolute motion came with version 3 of the protocol, keys with version 4 (KWin 5.23).
constexpr std::uint32_t kVersionNeeded = 4;

// Filled in by Global during the constructor's roundtrip; name stays 0 when no fake-input global
// was announced.
struct Found {
  std::uint32_t name = 0;
  std::uint32_t version = 0;
};

void Global(void* data, wl_registry*, std::uint32_t name, const char* interface,
            std::uint32_t version) {
  // If the interface is announced more than once, the last announcement wins.
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0) {
    *static_cast<Found*>(data) = Found{name, version};
  }
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}

class Connection {
 public:
  Connection() {
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr) throw std::runtime_error("cannot connect to KWin's Wayland socket");
    static const wl_registry_listener listener{.global = Global, .global_remove = GlobalRemove};
    registry_ = wl_display_get_registry(display_);
    Found found;
    wl_registry_add_listener(registry_, &listener, &found);
    // The roundtrip makes KWin send every current global, so Global has run for each of them
    // before found is read.
    wl_display_roundtrip(display_);
    if (found.name == 0) {
      throw std::runtime_error(
          "KWin offers no org_kde_kwin_fake_input to this program (its desktop entry must name "
          "it in X-KDE-Wayland-Interfaces)");
    }
    if (found.version < kVersionNeeded) {
      throw std::runtime_error("KWin's fake input is too old for absolute moves and keys");
    }
    // Binds at kVersionNeeded rather than the advertised version, so only version 4 requests are
    // used.
    input_ = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(
        registry_, found.name, &org_kde_kwin_fake_input_interface, kVersionNeeded));
    org_kde_kwin_fake_input_authenticate(input_, "Orvanta tests", "to drive the pointer");
    Sync();
  }
  ~Connection() {
    if (input_ != nullptr) org_kde_kwin_fake_input_destroy(input_);
    wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Does one command; throws std::runtime_error for a bad one.
  void Do(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    double a = 0;
    double b = 0;
    // "to 10 20" reads verb "to", a 10, b 20; "key 28" reads only a. A missing number fails the
    // stream and throws below. Words after the numbers are ignored.
    words >> verb >> a;
    if (verb == "to" || verb == "by") words >> b;
    if (!words) throw std::runtime_error("cannot read the command \"" + line + "\"");
    // Truncates a to an integer. It is used only by press, release and key.
    const auto code = static_cast<std::uint32_t>(a);
    if (verb == "to") {
      org_kde_kwin_fake_input_pointer_motion_absolute(input_, wl_fixed_from_double(a),
                                                      wl_fixed_from_double(b));
    } else if (verb == "by") {
      org_kde_kwin_fake_input_pointer_motion(input_, wl_fixed_from_double(a),
                                             wl_fixed_from_double(b));
    } else if (verb == "press" || verb == "release") {
      org_kde_kwin_fake_input_button(
          input_, code,
          verb == "press" ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (verb == "key") {
      // Press and release go out together, so one command is one whole keystroke.
      org_kde_kwin_fake_input_keyboard_key(input_, code, WL_KEYBOARD_KEY_STATE_PRESSED);
      org_kde_kwin_fake_input_keyboard_key(input_, code, WL_KEYBOARD_KEY_STATE_RELEASED);
    } else {
      throw std::runtime_error("no such command \"" + verb + "\"");
    }
    Sync();
  }

 private:
  // wl_display_roundtrip flushes the queued requests and returns only once KWin has handled them,
  // or -1 when the connection fails.
  void Sync() {
    if (wl_display_roundtrip(display_) < 0) throw std::runtime_error("KWin closed the connection");
  }

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  org_kde_kwin_fake_input* input_ = nullptr;
};

}  // namespace

int ServeFakeInput() {
  std::unique_ptr<Connection> connection;
  try {
    connection = std::make_unique<Connection>();
  } catch (const std::runtime_error& error) {
    std::cout << "error: " << error.what() << std::endl;
    return 1;
  }
  std::cout << "ready" << std::endl;
  std::string line;
  // End of stdin ends the loop with status 0; the Connection is then destroyed, which disconnects
  // from KWin.
  while (std::getline(std::cin, line)) {
    try {
      connection->Do(line);
      std::cout << "done" << std::endl;
    } catch (const std::runtime_error& error) {
      std::cout << "error: " << error.what() << std::endl;
    }
  }
  return 0;
}

}  // namespace kwin_probe
