"""The harness's own connection to the X server, through Debian's python3-xlib: it sees windows
appear and go, reads their pixels, and hears of every repaint of a window through the DAMAGE
extension.

Every event is stamped when the harness reads it, with CLOCK_MONOTONIC (the clock of the
programs' own paint-log lines) and CLOCK_REALTIME (the clock whose second boundaries a clock face
follows). The harness waits for events in select(), so a stamp trails the server's report by
the time a wake-up takes, well under a millisecond on an idle machine.
"""

import select
import time

import Xlib.display
import Xlib.error
import Xlib.ext.damage
from Xlib import X

MAP_NOTIFY = X.MapNotify
DESTROY_NOTIFY = X.DestroyNotify
# The DAMAGE extension's event; its code is known once a connection has asked for the extension.
DAMAGE_NOTIFY = "DamageNotify"

# What a failed X request or a lost connection raises.
XError = (Xlib.error.XError, Xlib.error.ConnectionClosedError, Xlib.error.DisplayError)


class Event:
    """One event: its code, the window it is about, and when the harness read it."""

    def __init__(self, code, window, received_ns, received_real_ns):
        self.code = code
        self.window = window
        self.received_ns = received_ns
        self.received_real_ns = received_real_ns


class Connection:
    def __init__(self, display_number):
        self._display = Xlib.display.Display(f":{display_number}")
        # Errors of requests without a reply (a window that went away under a DamageCreate) are
        # of no interest to the measurements; python3-xlib would print each.
        self._display.set_error_handler(lambda error, request: None)
        screen = self._display.screen()
        self._root = screen.root
        self.screen_width, self.screen_height = screen.width_in_pixels, screen.height_in_pixels
        self._events = []
        self._damage_code = None
        self._damages = {}

    def close(self):
        self._display.close()

    def _window(self, window_id):
        return self._display.create_resource_object("window", window_id)

    # --- requests ------------------------------------------------------------------------------

    def watch_top_level_windows(self):
        """Asks for MapNotify/DestroyNotify of every child of the root window."""
        self._root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.sync()

    def sync(self):
        """A round trip: everything sent so far has been handled by the server."""
        self._display.sync()

    def geometry(self, drawable):
        """(x, y, width, height) of a drawable; x and y relative to its parent."""
        reply = self._window(drawable).get_geometry()
        return reply.x, reply.y, reply.width, reply.height

    def image(self, drawable, x, y, width, height):
        """The pixels of a rectangle as raw ZPixmap bytes (4 bytes a pixel at depth 24)."""
        return self._window(drawable).get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data

    def watch_repaints(self, window):
        """Reports every drawing into the window or any window inside it as a DamageNotify event
        about `window`. Toolkits often draw into a child of the top-level window (xclock does)."""
        if self._damage_code is None:
            if not self._display.has_extension("DAMAGE"):
                raise Xlib.error.DisplayError("the X server has no DAMAGE extension")
            self._display.damage_query_version()
            self._damage_code = self._display.extension_event.DamageNotify
        pending = [window]
        while pending:
            current = pending.pop()
            damage = self._window(current).damage_create(
                Xlib.ext.damage.DamageReportRawRectangles)
            self._damages[damage] = window
            pending += [child.id for child in self._window(current).query_tree().children]
        self.sync()

    def stop_watching_repaints(self):
        for damage in self._damages:
            self._display.damage_destroy(damage)
        self._damages.clear()
        self.sync()

    # --- events --------------------------------------------------------------------------------

    def _read_events(self, timeout_s):
        """Waits up to timeout_s for the server to send something, then queues all it sent."""
        if not self._display.pending_events():
            readable, _, _ = select.select([self._display.fileno()], [], [], max(0.0, timeout_s))
            if not readable:
                return
        received_ns, received_real_ns = time.monotonic_ns(), time.time_ns()
        while self._display.pending_events():
            raw = self._display.next_event()
            if self._damage_code is not None and raw.type == self._damage_code:
                window = self._damages.get(raw.damage)
                if window is not None:
                    self._events.append(
                        Event(DAMAGE_NOTIFY, window, received_ns, received_real_ns))
            elif raw.type in (MAP_NOTIFY, DESTROY_NOTIFY):
                self._events.append(Event(raw.type, raw.window.id, received_ns, received_real_ns))

    def next_event(self, code, deadline_ns, window=None):
        """The first queued or arriving event with this code (and window, if given), or None when
        the deadline passes. Other events are dropped."""
        while True:
            for index, event in enumerate(self._events):
                if event.code == code and (window is None or event.window == window):
                    del self._events[: index + 1]
                    return event
            self._events.clear()
            remaining_s = (deadline_ns - time.monotonic_ns()) / 1e9
            if remaining_s <= 0:
                return None
            self._read_events(remaining_s)

    def take_events(self, deadline_ns):
        """The queued events; when there are none, those that come first before the deadline
        (none if nothing comes)."""
        if not self._events:
            self._read_events((deadline_ns - time.monotonic_ns()) / 1e9)
        events, self._events = self._events, []
        return events

    def drop_events(self):
        """Forgets every event that has arrived so far."""
        self.sync()
        self._read_events(0)
        self._events.clear()


def is_uniform(pixels):
    """True when every 4-byte pixel equals the first one (an unpainted, filled window)."""
    return len(pixels) < 8 or pixels == pixels[:4] * (len(pixels) // 4)
