#include "platform/wayland/wayland_backend.h"

#include <unistd.h>
#include <wayland-client.h>

#include "platform/wayland/message_dialog.h"

namespace platform::wayland {

void WaylandBackend::DoEvents() {
  if (view_ != nullptr) view_->DoEvents();
}

void WaylandBackend::End(int status) {
  // Requests still buffered (the last moves and paints) reach the compositor; then the process
  // goes at once, as on X11: no handler or destructor runs, and the compositor removes the
  // surfaces with the connection.
  wl_display_flush(globals_.Display());
  _exit(status);
}

int WaylandBackend::MsgBox(const Text& prompt, int style, const Text& title) {
  return RunMessageDialog(globals_, faces_, painter_, prompt, style, title);
}

std::vector<ScreenArea> WaylandBackend::Screens() {
  const std::vector<LogicalRect> areas = globals_.OutputAreas();
  return ScreensOf(areas);
}

}  // namespace platform::wayland
