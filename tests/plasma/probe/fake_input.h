// The user's hands on the session: a pointer and keys driven through KWin's fake-input protocol
// (org_kde_kwin_fake_input), since the virtual session has no input devices. KWin offers the
// protocol only to a program whose desktop entry names it in X-KDE-Wayland-Interfaces, and whose
// file it can read, which is why this runs in the probe, as the session's user. KWin hands its
// relative moves on to clients as relative-pointer motion too, which the sign's drag follows.
//
// Commands come one a line on stdin, and each is answered on stdout once KWin has handled it:
//   to X Y        the pointer to X, Y on the screen     by DX DY    the pointer moved by DX, DY
//   press CODE    a button pressed (Linux input code)  release CODE  and released
//   key CODE      a key pressed and released
// The answer is "done", or "error: " and what went wrong. A line "ready" comes first.
#pragma once

namespace kwin_probe {

// Returns the exit status: 0 at the end of stdin, 1 when KWin cannot be reached.
int ServeFakeInput();

}  // namespace kwin_probe
