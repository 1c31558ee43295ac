/*
 * Thin libdbus wrappers: errors as readable text, messages that are never null, and a private
 * session-bus connection whose calls block for at most kCallLimitMs and throw ProbeError on
 * failure.
 */
#include "tests/plasma/probe/session_bus.h"

namespace kwin_probe {

std::string ScopedError::Text() const {
  return std::string(error.name ? error.name : "") + ": " + (error.message ? error.message : "");
}

MessageRef::MessageRef(DBusMessage* m) : message(m) {
  if (message == nullptr) throw ProbeError("out of memory for a D-Bus message");
}

SessionBus::SessionBus() {
  ScopedError error;
  bus_ = dbus_bus_get_private(DBUS_BUS_SESSION, &error.error);
  if (bus_ == nullptr) throw ProbeError("cannot reach the session bus: " + error.Text());
  // A lost bus then surfaces as a failed call instead of ending the process.
  dbus_connection_set_exit_on_disconnect(bus_, FALSE);
}

SessionBus::~SessionBus() {
  // A private connection must be closed before its last reference is dropped.
  dbus_connection_close(bus_);
  dbus_connection_unref(bus_);
}

DBusMessage* SessionBus::Call(DBusMessage* call) const {
  ScopedError error;
  DBusMessage* reply =
      dbus_connection_send_with_reply_and_block(bus_, call, kCallLimitMs, &error.error);
  if (reply == nullptr) {
    throw ProbeError(std::string(dbus_message_get_member(call)) + " failed: " + error.Text());
  }
  return reply;
}

}  // namespace kwin_probe
