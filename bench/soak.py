"""Soak: the sign dragged and bouncing without pause for a while, on a private Xvfb.

Samples the program's memory (/proc) and its X resources (xrestop -b) at a fixed interval and
prints a markdown table of them. Both should stay flat: a leak in painting, layout, fonts or the
window's buffers shows as a column that grows with the number of drags and bounces.
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

import proc_stats

SCREEN = (1280, 1024)
SIGN = 284  # pixels at 96 DPI
PICTURE_POINT = (20, 20)  # a point of the picture that no label covers
RESOURCES = ["windows", "pixmaps", "pictures", "GCs", "glyphsets", "fonts", "cursors", "unknowns"]


def start_xvfb():
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
         "-nolisten", "tcp"],
        pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError("Xvfb did not come up")
    return server, f":{number}"


def tool(env, *argv):
    return subprocess.run(list(argv), env=env, capture_output=True, text=True, check=True).stdout


def window_of(env, pid, patience=20.0):
    deadline = time.monotonic() + patience
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               env=env, capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    raise RuntimeError("the sign's window did not come up")


def place_of(env, window):
    text = tool(env, "xdotool", "getwindowgeometry", window)
    x, y = re.search(r"Position: (-?\d+),(-?\d+)", text).groups()
    return int(x), int(y)


def x_resources(env, pid):
    """The sign's counts in xrestop's batch report, by resource name."""
    text = tool(env, "xrestop", "-b", "-m", "1")
    for block in re.split(r"\n(?=\d+ - )", text):
        if re.search(rf"PID:\s*{pid}\s*\)", block):
            counts = {}
            for name in RESOURCES:
                match = re.search(rf"^\s*{name}\s*:\s*(\d+)", block, re.MULTILINE)
                counts[name] = int(match.group(1)) if match else None
            return counts
    raise RuntimeError(f"xrestop does not list PID {pid}")


def paints(log_path):
    """The paints so far, by the paint log's lines."""
    with open(log_path, errors="replace") as log:
        return sum(1 for line in log if line.startswith("paint "))


def drag(env, window, rng):
    """Drags the sign by its picture to a random place on the screen in 20 steps, then wiggles
    the pointer over the picture so that the labels keep bouncing. Returns where the sign stood
    before."""
    x, y = place_of(env, window)
    start = (x + PICTURE_POINT[0], y + PICTURE_POINT[1])
    target = (rng.randrange(0, SCREEN[0] - SIGN) + PICTURE_POINT[0],
              rng.randrange(0, SCREEN[1] - SIGN) + PICTURE_POINT[1])
    argv = ["xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1"]
    for step in range(1, 21):
        px = start[0] + (target[0] - start[0]) * step // 20
        py = start[1] + (target[1] - start[1]) * step // 20
        argv += ["mousemove", str(px), str(py), "sleep", "0.02"]
    argv += ["mouseup", "1"]
    for step in range(10):
        argv += ["mousemove", str(target[0] + step % 3), str(target[1] + step % 2), "sleep", "0.05"]
    tool(env, *argv)
    return x, y


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True, help="the built sign (build/orvanta)")
    parser.add_argument("--minutes", type=float, default=10.0)
    parser.add_argument("--sample-seconds", type=float, default=30.0)
    parser.add_argument("--out", help="also write the table to this file")
    args = parser.parse_args()

    server, display = start_xvfb()
    folder = tempfile.mkdtemp(prefix="orvanta-soak-")
    program = None
    try:
        env = dict(os.environ, DISPLAY=display)
        # The sign keeps its setting file beside itself: run a copy in a folder of its own.
        copy = os.path.join(folder, "orvanta")
        shutil.copy2(args.program, copy)
        tool(env, "xdotool", "mousemove", str(SCREEN[0] - 1), str(SCREEN[1] - 1))
        # The paint log shows that the sign kept painting; it costs a short line a paint.
        log_path = os.path.join(folder, "stderr.log")
        with open(log_path, "w") as log:
            program = subprocess.Popen([copy], env=dict(env, ORVANTA_PAINT_LOG="1"), cwd=folder,
                                       stderr=log)
        window = window_of(env, program.pid)
        time.sleep(1.0)

        rng = random.Random(1)
        rows = []
        drags = 0
        places = set()  # where drags found the sign: it follows them, so nearly all differ
        started = time.monotonic()
        next_sample = started
        end = started + args.minutes * 60
        while True:
            now = time.monotonic()
            if now >= next_sample:
                if program.poll() is not None:
                    raise RuntimeError(f"the sign ended with status {program.returncode}")
                memory = proc_stats.memory_kib(program.pid)
                counts = x_resources(env, program.pid)
                painted = paints(log_path)
                rows.append((now - started, drags, len(places), painted, memory["Rss"],
                             memory.get("Pss_Anon"), counts))
                print(f"soak: {now - started:6.0f} s, {drags} drags to {len(places)} places, "
                      f"{painted} paints, RSS {memory['Rss']} kiB, "
                      + ", ".join(f"{name} {counts[name]}" for name in RESOURCES),
                      file=sys.stderr, flush=True)
                next_sample += args.sample_seconds
            if now >= end:
                break
            places.add(drag(env, window, rng))
            drags += 1
    finally:
        if program and program.poll() is None:
            program.kill()
            program.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)

    lines = ["| Time (s) | Drags | Places | Paints | RSS (kiB) | Anonymous PSS (kiB) | "
             + " | ".join(RESOURCES) + " |",
             "|" + "---|" * (6 + len(RESOURCES))]
    for seconds, count, seen, painted, rss, anon, counts in rows:
        lines.append(f"| {seconds:.0f} | {count} | {seen} | {painted} | {rss} | {anon} | "
                     + " | ".join(str(counts[name]) for name in RESOURCES) + " |")
    first, last = rows[0], rows[-1]
    growth = [f"RSS {last[4] - first[4]:+d} kiB", f"anonymous PSS {last[5] - first[5]:+d} kiB"]
    growth += [f"{name} {last[6][name] - first[6][name]:+d}" for name in RESOURCES]
    lines += ["", f"From the first sample to the last ({last[1]} drags, {last[3]} paints): "
              + ", ".join(growth)]
    text = "\n".join(lines) + "\n"
    print(text)
    if args.out:
        with open(args.out, "w") as out:
            out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
