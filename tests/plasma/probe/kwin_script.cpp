#include "tests/plasma/probe/kwin_script.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace kwin_probe {
namespace {

constexpr const char* kKWin = "org.kde.KWin";
constexpr const char* kReportInterface = "org.orvanta.KWinProbe";
constexpr const char* kScriptError = "script error: ";

// The script's one way back: a D-Bus call to this process, which it makes with callDBus; and
// its errors, which come back as a report that starts with kScriptError rather than only in
// KWin's log.
std::string WrappedScript(const std::string& service, const std::string& body) {
  return "function report(text) {\n  callDBus(\"" + service + "\", \"/\", \"" + kReportInterface +
         "\", \"Report\", String(text));\n}\ntry {\n" + body + "\n} catch (error) {\n  report(\"" +
         kScriptError + "\" + error);\n}\n";
}

void CallScripting(const SessionBus& bus, const std::string& path, const char* interface,
                   const char* method, const std::vector<std::string>& strings,
                   dbus_int32_t* number_out = nullptr) {
  MessageRef call(dbus_message_new_method_call(kKWin, path.c_str(), interface, method));
  for (const std::string& text : strings) {
    const char* chars = text.c_str();
    dbus_message_append_args(call.message, DBUS_TYPE_STRING, &chars, DBUS_TYPE_INVALID);
  }
  MessageRef reply(bus.Call(call.message));
  if (number_out != nullptr) {
    ScopedError error;
    if (!dbus_message_get_args(reply.message, &error.error, DBUS_TYPE_INT32, number_out,
                               DBUS_TYPE_INVALID)) {
      throw ProbeError(std::string(method) + " gave no script number: " + error.Text());
    }
  }
}

// Waits for the script's Report call and answers it; returns its text.
std::string AwaitReport(const SessionBus& bus) {
  DBusConnection* connection = bus.Connection();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCallLimitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    dbus_connection_read_write(connection, 100);
    while (DBusMessage* message = dbus_connection_pop_message(connection)) {
      MessageRef held(message);
      if (!dbus_message_is_method_call(message, kReportInterface, "Report")) continue;
      const char* text = nullptr;
      ScopedError error;
      if (!dbus_message_get_args(message, &error.error, DBUS_TYPE_STRING, &text,
                                 DBUS_TYPE_INVALID)) {
        throw ProbeError("the script's report holds no text: " + error.Text());
      }
      const std::string report = text;
      MessageRef answer(dbus_message_new_method_return(message));
      dbus_connection_send(connection, answer.message, nullptr);
      dbus_connection_flush(connection);
      return report;
    }
  }
  throw ProbeError("the KWin script reported nothing within " + std::to_string(kCallLimitMs) +
                   " ms");
}

// A loaded script, unloaded (and its file removed) when it goes.
class LoadedScript {
 public:
  LoadedScript(const SessionBus& bus, const std::string& path, const std::string& name)
      : bus_(bus), path_(path), name_(name) {
    CallScripting(bus_, "/Scripting", "org.kde.kwin.Scripting", "loadScript", {path_, name_}, &id_);
    if (id_ < 0) throw ProbeError("KWin would not load the script " + path_);
  }
  ~LoadedScript() {
    try {
      CallScripting(bus_, "/Scripting", "org.kde.kwin.Scripting", "unloadScript", {name_});
    } catch (const ProbeError&) {
      // KWin has gone; the script went with it.
    }
    unlink(path_.c_str());
  }
  LoadedScript(const LoadedScript&) = delete;
  LoadedScript& operator=(const LoadedScript&) = delete;

  // KWin 5 serves each loaded script at its number; later versions under /Scripting.
  void Run() { CallScripting(bus_, "/" + std::to_string(id_), "org.kde.kwin.Script", "run", {}); }

 private:
  const SessionBus& bus_;
  std::string path_;
  std::string name_;
  dbus_int32_t id_ = -1;
};

}  // namespace

std::string RunKWinScript(const SessionBus& bus, const std::string& body) {
  const std::string service = std::string(kReportInterface) + ".p" + std::to_string(getpid());
  {
    ScopedError error;
    if (dbus_bus_request_name(bus.Connection(), service.c_str(), DBUS_NAME_FLAG_DO_NOT_QUEUE,
                              &error.error) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
      throw ProbeError("cannot own " + service + ": " + error.Text());
    }
  }
  // KWin reads the script from a file as its own user, whose runtime folder this is.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr) throw ProbeError("XDG_RUNTIME_DIR is not set");
  const std::string name = "orvanta-probe-" + std::to_string(getpid());
  const std::string path = std::string(runtime) + "/" + name + ".js";
  {
    std::ofstream file(path);
    file << WrappedScript(service, body);
    if (!file) throw ProbeError("cannot write the script to " + path);
  }
  LoadedScript script(bus, path, name);
  script.Run();
  const std::string report = AwaitReport(bus);
  if (report.rfind(kScriptError, 0) == 0) throw ProbeError("the KWin script failed: " + report);
  return report;
}

}  // namespace kwin_probe
