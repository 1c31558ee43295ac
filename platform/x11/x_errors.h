// What happens when the X display reports an error. The program opens the display itself, so
// the toolkit installs no handlers of its own, and Xlib's defaults would end the program on any
// protocol error.
#pragma once

namespace platform::x11 {

// Installs the handlers: a protocol error (a request that named a window that is gone, say) is
// reported on stderr and the program goes on; a lost connection to the display ends the program
// at once with a clear message and status 1, since nothing can be shown or saved any more.
void InstallXErrorHandlers();

}  // namespace platform::x11
