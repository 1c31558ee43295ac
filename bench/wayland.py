"""The Wayland view's idle figures beside xclock's: both in one private headless sway, the sign
as a native Wayland client and `xclock -digital -update 1` through XWayland. Reports idle
wake-ups a second (voluntary context switches), idle CPU and PSS, and the sign's ratios to
xclock, for each of several idle rounds and over all of them. It reports figures and never
fails on them.

Idle CPU is read once a second, half-way between two ticks, so that each reading holds one tick
of each program. A tick costs a fraction of a millisecond, and now and then one second of either
program costs ten times as much, as the virtual machine's host takes the core away: that one
second moves a round's mean by a tenth or two. The median second is what a tick costs, and its
ratio is the headline; the means are printed beside it.

The sign draws its own pixels and hands them to the compositor; xclock sends drawing requests to
XWayland, which draws them and hands the result to the compositor. XWayland serves no other
client here, so its CPU is xclock's drawing, and the end-to-end ratio sets the sign against
xclock and XWayland together. The compositor's own CPU is left out of both: headless sway wakes
about a hundred times a second by itself, and one small frame a second from either clock does
not show in it.

    python3 -B bench/wayland.py --program build/orvanta [--idle-seconds 30] [--rounds 3]

sway will not run as root: run as root, the script starts it as the test user that the Wayland
tests use (made if missing), with its own runtime folder.
"""

import argparse
import os
import pwd
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from proc_stats import CpuReading, memory_kib  # noqa: E402

TEST_USER = "orvanta-sway"


def voluntary_switches(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as status:
            for line in status:
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
    return total


def wait_for(condition, timeout_s, what):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.05)
    raise SystemExit(f"bench/wayland.py: {what} did not come up")


def start_sway(folder):
    runtime = os.path.join(folder, "runtime")
    os.mkdir(runtime, 0o700)
    config = os.path.join(folder, "config")
    with open(config, "w") as out:
        out.write("xwayland force\noutput HEADLESS-1 mode 1024x768 position 0 0\n")
    launcher = []
    if os.geteuid() == 0:
        try:
            user = pwd.getpwnam(TEST_USER)
        except KeyError:
            subprocess.run(["useradd", "--system", "--no-create-home", "--shell",
                            "/usr/sbin/nologin", TEST_USER], check=True)
            user = pwd.getpwnam(TEST_USER)
        os.chown(runtime, user.pw_uid, user.pw_gid)
        os.chmod(folder, 0o755)
        launcher = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                    "--clear-groups", "--"]
    sway = subprocess.Popen(
        launcher + ["env", "-i", "PATH=/usr/bin:/bin", f"XDG_RUNTIME_DIR={runtime}",
                    "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman",
                    "sway", "--verbose", "-c", config],
        stdout=subprocess.DEVNULL, stderr=open(os.path.join(folder, "sway.log"), "w"))
    socket = wait_for(lambda: next((name for name in os.listdir(runtime)
                                    if name.startswith("wayland-") and
                                    not name.endswith(".lock")), None), 20, "sway")
    # sway tells the X display it gives XWayland in its log.
    def x_display():
        with open(os.path.join(folder, "sway.log")) as log:
            for line in log:
                if "Starting Xwayland on :" in line:
                    return line.rsplit(" ", 1)[1].strip()
        return None
    display = wait_for(x_display, 20, "XWayland")
    wait_for(lambda: os.path.exists("/tmp/.X11-unix/X" + display.lstrip(":")), 20, "XWayland")
    # XWayland answers once it has started; give it that moment.
    time.sleep(1)
    return sway, launcher, {"XDG_RUNTIME_DIR": runtime, "WAYLAND_DISPLAY": socket,
                            "DISPLAY": display}


def xwayland_serving(display):
    """The pid of the XWayland that serves `display`. wlroots starts it detached from sway, so it
    is found by its command line rather than as sway's child."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                args = cmdline.read().split(b"\0")
        except OSError:
            continue
        if os.path.basename(args[0]) == b"Xwayland" and args[1:2] == [display.encode()]:
            return int(entry)
    raise SystemExit(f"bench/wayland.py: no XWayland found for {display}")


def sleep_to_half_second():
    time.sleep(1.5 - time.time() % 1.0 if time.time() % 1.0 > 0.5 else 0.5 - time.time() % 1.0)


def measure(pids, idle_seconds):
    """Each program's wake-ups a second, CPU ms of each second and PSS, over one round."""
    sleep_to_half_second()
    switches_before = {name: voluntary_switches(pid) for name, pid in pids.items()}
    last = {name: CpuReading(pid) for name, pid in pids.items()}
    seconds = {name: [] for name in pids}
    for _ in range(max(1, round(idle_seconds))):
        sleep_to_half_second()
        for name, pid in pids.items():
            now = CpuReading(pid)
            seconds[name].append(now.since(last[name])[1])
            last[name] = now
    figures = {}
    for name, pid in pids.items():
        wakeups = (voluntary_switches(pid) - switches_before[name]) / len(seconds[name])
        figures[name] = {"wakeups": wakeups, "cpu_ms": seconds[name],
                         "pss_kib": memory_kib(pid)["Pss"]}
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--idle-seconds", type=float, default=30,
                        help="length of each idle round")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--settle-seconds", type=float, default=3)
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="orvanta-wayland-bench-")
    sign_folder = os.path.join(folder, "sign")
    os.mkdir(sign_folder)
    program = shutil.copy(args.program, sign_folder)
    sway, launcher, session = start_sway(folder)
    children = []
    try:
        base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        sign = subprocess.Popen([program], cwd=sign_folder,
                                env=dict(base, **session, ORVANTA_VIEW="wayland"),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # XWayland lets in only clients of sway's own user.
        clock = subprocess.Popen(launcher + ["xclock", "-digital", "-update", "1"],
                                 env=dict(base, DISPLAY=session["DISPLAY"]),
                                 stdout=subprocess.DEVNULL,
                                 stderr=open(os.path.join(folder, "xclock.log"), "w"))
        children = [sign, clock]
        time.sleep(args.settle_seconds)
        for child in children:
            if child.poll() is not None:
                with open(os.path.join(folder, "xclock.log")) as log:
                    sys.stderr.write(log.read())
                raise SystemExit(f"bench/wayland.py: {child.args[0]} ended with {child.returncode}")
        xwayland = xwayland_serving(session["DISPLAY"])
        rounds = [measure({"sign (Wayland)": sign.pid, "xclock (XWayland)": clock.pid,
                           "XWayland, for xclock": xwayland},
                          args.idle_seconds) for _ in range(max(1, args.rounds))]
    finally:
        for child in children:
            child.kill()
            child.wait()
        sway.kill()
        sway.wait()
        shutil.rmtree(folder, ignore_errors=True)

    sign_name, clock_name, server_name = ("sign (Wayland)", "xclock (XWayland)",
                                          "XWayland, for xclock")
    for figures in rounds:
        # xclock's cost to the machine each second: its own and its X server's.
        figures["xclock + XWayland"] = {
            "cpu_ms": [a + b for a, b in zip(figures[clock_name]["cpu_ms"],
                                             figures[server_name]["cpu_ms"])]}
    print(f"{len(rounds)} rounds of {args.idle_seconds:g} s idle in one headless sway, CPU read "
          "once a second:\n")
    print("| round | program | wake-ups/s | CPU ms/s, median second | CPU ms/s, mean | PSS kiB |")
    print("|---:|---|---:|---:|---:|---:|")
    ratios = {"median": [], "mean": [], "end to end": [], "pss": []}
    for number, figures in enumerate(rounds, 1):
        for name, f in figures.items():
            wakeups = f"{f['wakeups']:.2f}" if "wakeups" in f else ""
            print(f"| {number} | {name} | {wakeups} | {statistics.median(f['cpu_ms']):.3f} | "
                  f"{statistics.mean(f['cpu_ms']):.3f} | {f.get('pss_kib', '')} |")
        sign_f, clock_f = figures[sign_name], figures[clock_name]
        ratios["median"].append(statistics.median(sign_f["cpu_ms"]) /
                                statistics.median(clock_f["cpu_ms"]))
        ratios["mean"].append(statistics.mean(sign_f["cpu_ms"]) /
                              statistics.mean(clock_f["cpu_ms"]))
        ratios["end to end"].append(statistics.median(sign_f["cpu_ms"]) /
                                    statistics.median(figures["xclock + XWayland"]["cpu_ms"]))
        ratios["pss"].append(sign_f["pss_kib"] / clock_f["pss_kib"])
    every = {name: [ms for figures in rounds for ms in figures[name]["cpu_ms"]]
             for name in (sign_name, clock_name, "xclock + XWayland")}
    over_all = lambda name, average: average(every[sign_name]) / average(every[name])
    listed = lambda key: " / ".join(f"{r:.2f}" for r in ratios[key])
    print(f"\nsign / xclock over all {len(every[sign_name])} seconds: idle CPU "
          f"{over_all(clock_name, statistics.median):.2f}x by the median second "
          f"(rounds {listed('median')}), {over_all(clock_name, statistics.mean):.2f}x by the mean "
          f"(rounds {listed('mean')}); PSS {statistics.median(ratios['pss']):.2f}x "
          f"(rounds {listed('pss')})")
    print(f"sign / (xclock + XWayland), end to end: idle CPU "
          f"{over_all('xclock + XWayland', statistics.median):.2f}x by the median second "
          f"(rounds {listed('end to end')})")


if __name__ == "__main__":
    main()
