"""How closely each clock follows the wall clock's second: when after the second boundary its
shown time changes, and which seconds it skips or shows twice.

The harness watches both windows side by side with the DAMAGE extension and stamps each repaint
with CLOCK_REALTIME as it hears of it; a little later it reads the window's pixels. A repaint
whose pixels differ from the last ones is a change of the shown time (nothing else on either
window moves while the pointer is away). Its phase is how far past the last whole second of
CLOCK_REALTIME it came.

Which second a change shows is read from the pixels, not guessed from the time: the columns of
the window that change at nearly every change hold the last digit of the seconds (the tens and
minutes change far less often, the rest never). The images of that digit come round in a cycle
of ten, learnt from the order in which they most often follow each other; a change that moves
two places along the cycle skipped a second, and a shown time that stays two seconds was shown
twice.
"""

import statistics
import time

import x_display

# A program draws its face in a few requests (clear, text), each reported on its own: reports
# until the window has been quiet for this long are one repaint, and then its pixels are read.
SETTLE_NS = 30_000_000
# Columns that change at least at this share of changes hold the last digit of the seconds.
DIGIT_COLUMN_SHARE = 0.6


class Watched:
    """One window under watch: its repaints, and the changes of its pixels."""

    def __init__(self, conn, window):
        self.window = window
        _, _, self.width, self.height = conn.geometry(window)
        self.last_image = conn.image(window, 0, 0, self.width, self.height)
        self.repaints = 0
        self.changes = []  # (CLOCK_REALTIME ns of the repaint, pixels)
        self._burst_real_ns = None
        self._last_event_ns = None

    def damaged(self, event):
        if self._burst_real_ns is None:
            self._burst_real_ns = event.received_real_ns
        self._last_event_ns = event.received_ns

    def settle_at_ns(self):
        """When the pixels of the repaint under way can be read (CLOCK_MONOTONIC), else never."""
        if self._burst_real_ns is None:
            return float("inf")
        return self._last_event_ns + SETTLE_NS

    def settle(self, conn, now_ns):
        """Reads the pixels of a repaint that has been quiet long enough."""
        if self._burst_real_ns is None or now_ns - self._last_event_ns < SETTLE_NS:
            return
        self.repaints += 1
        image = conn.image(self.window, 0, 0, self.width, self.height)
        if image != self.last_image:
            self.changes.append((self._burst_real_ns, image))
            self.last_image = image
        self._burst_real_ns = None


def watch(conn, windows, seconds):
    """{window: Watched} after watching the windows' repaints for `seconds`."""
    watched = {window: Watched(conn, window) for window in windows}
    for window in windows:
        conn.watch_repaints(window)
    try:
        end_ns = time.monotonic_ns() + int(seconds * 1e9)
        while True:
            now_ns = time.monotonic_ns()
            if now_ns >= end_ns:
                break
            # Asleep until something is drawn, or until a repaint has been quiet long enough.
            wake_ns = min([end_ns] + [one.settle_at_ns() for one in watched.values()])
            for event in conn.take_events(wake_ns):
                if event.code == x_display.DAMAGE_NOTIFY and event.window in watched:
                    watched[event.window].damaged(event)
            now_ns = time.monotonic_ns()
            for one in watched.values():
                one.settle(conn, now_ns)
    finally:
        conn.stop_watching_repaints()
    return watched


def _digit_columns(changes, width):
    """The span of columns that hold the last digit of the seconds, or None."""
    if len(changes) < 12:
        return None
    counts = [0] * width
    transitions = list(zip(changes, changes[1:]))[:30]
    for (_, before), (_, after) in transitions:
        before_pixels, after_pixels = memoryview(before).cast("I"), memoryview(after).cast("I")
        changed = {index % width
                   for index, (old, new) in enumerate(zip(before_pixels, after_pixels))
                   if old != new}
        for column in changed:
            counts[column] += 1
    columns = [column for column, count in enumerate(counts)
               if count >= DIGIT_COLUMN_SHARE * len(transitions)]
    return (columns[0], columns[-1]) if columns else None


def _digit_images(changes, width, span):
    first, last = span
    rows = len(changes[0][1]) // (4 * width)
    return [
        b"".join(image[(row * width + first) * 4:(row * width + last + 1) * 4]
                 for row in range(rows))
        for _, image in changes
    ]


def _successors(digits):
    """The image that most often follows each digit image: the cycle a clock goes through."""
    follows = {}
    for before, after in zip(digits, digits[1:]):
        follows.setdefault(before, []).append(after)
    return {before: statistics.mode(afters) for before, afters in follows.items()}


def _seconds_a_step(successor, start):
    """Seconds between one image of the cycle and the next: 1, unless the clock only ever shows
    some of the ten digits (every other second, say), which makes the cycle shorter."""
    current, length = start, 0
    while length < 10:
        current = successor.get(current)
        length += 1
        if current is None:
            return 1
        if current == start:
            return 10 // length if 10 % length == 0 else 1
    return 1


def _steps(successor, before, after):
    """How many places along the cycle `after` lies from `before`, or None if it is not on it."""
    current = before
    for step in range(1, 11):
        current = successor.get(current)
        if current is None:
            return None
        if current == after:
            return step
    return None


def analyse(one):
    """Figures of one watched window: the phases of its changes and the seconds it skipped or
    showed twice."""
    phases_ms = [(real_ns % 1_000_000_000) / 1e6 for real_ns, _ in one.changes]
    result = {"repaints": one.repaints, "changes": len(one.changes), "phases_ms": phases_ms,
              "skipped": None, "shown_twice": None, "unreadable": None}
    span = _digit_columns(one.changes, one.width)
    if span is None:
        return result
    digits = _digit_images(one.changes, one.width, span)
    successor = _successors(digits)
    seconds_a_step = _seconds_a_step(successor, statistics.mode(digits))
    skipped = unreadable = 0
    for before, after in zip(digits, digits[1:]):
        steps = _steps(successor, before, after)
        if steps is None:
            unreadable += 1
        else:
            skipped += steps * seconds_a_step - 1
    shown_twice = 0
    for (before_ns, _), (after_ns, _) in zip(one.changes, one.changes[1:]):
        shown_twice += max(0, round((after_ns - before_ns) / 1e9) - 1)
    result.update(skipped=skipped, shown_twice=shown_twice, unreadable=unreadable)
    return result


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]
