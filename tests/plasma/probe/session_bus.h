// The probe's hold on the session bus (libdbus), with errors as exceptions.
#pragma once

#include <dbus/dbus.h>

#include <stdexcept>
#include <string>

namespace kwin_probe {

// Every call waits this long at most: KWin may be slow on a loaded machine.
constexpr int kCallLimitMs = 20000;

class ProbeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A DBusError that frees itself.
struct ScopedError {
  DBusError error;
  ScopedError() { dbus_error_init(&error); }
  ~ScopedError() { dbus_error_free(&error); }
  ScopedError(const ScopedError&) = delete;
  ScopedError& operator=(const ScopedError&) = delete;
  std::string Text() const;
};

// A message that is unreferenced when it goes.
struct MessageRef {
  DBusMessage* message;
  explicit MessageRef(DBusMessage* m);
  ~MessageRef() { dbus_message_unref(message); }
  MessageRef(const MessageRef&) = delete;
  MessageRef& operator=(const MessageRef&) = delete;
};

// A private connection to the session bus, closed when it goes.
class SessionBus {
 public:
  SessionBus();
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  DBusConnection* Connection() const { return bus_; }
  // Sends a call and waits for its reply; throws ProbeError with the callee's error.
  DBusMessage* Call(DBusMessage* call) const;

 private:
  DBusConnection* bus_;
};

}  // namespace kwin_probe
