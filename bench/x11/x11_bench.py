#!/usr/bin/env python3
"""Reports how the X11 port performs under Xvfb, at 1920 x 1080 and larger screens.

Figures (reported, never asserted), each with its goal:
  - resident size of `kelvadrin /s` 5 s after start, at 1920 x 1080 and 3840 x 2160 (goal: two
    screen images + 30 MB);
  - CPU per second of the program and of the X server apart, over a steady stretch after that,
    the same for XScreenSaver's noseguy, and the ratio of the sums (goal: at most 0.25); the
    program's own CPU at 1920 x 1080 (goal: at most 0.15 % of a core);
  - the same CPU figures for an idle client that presents four skeleton-sized rectangles ten
    times a second and draws nothing: the floor this machine charges that rhythm, against which
    the figures above are judged;
  - the time from start to the first frame whole on screen at 1920 x 1080 (goal: 150 ms), 3840 x 2160
    (150 ms) and 7680 x 4320 (400 ms), with the peak resident size of those runs and the X
    server's page faults meanwhile (one for each page of shared memory it first touches);
  - the time from a key press to the program's exit (goal: 50 ms).
A frame is a change of the screen after at least 15 ms of quiet, as the frame counter sees it
through the X damage extension; one march step is one such change.
"""

import argparse
import os
import signal
import statistics
import subprocess
import threading
import time

NOSEGUY = "/usr/libexec/xscreensaver/noseguy"
SKELETONS = 4


def cpu_seconds(pid):
    """Time on the CPU of a process (every thread) and its live descendants, to the
    nanosecond as the scheduler counts it."""
    total = 0
    for entry in os.listdir("/proc"):
        if entry.isdigit() and (int(entry) == pid or descends_from(int(entry), pid)):
            try:
                for task in os.listdir(f"/proc/{entry}/task"):
                    with open(f"/proc/{entry}/task/{task}/schedstat") as stat:
                        total += int(stat.read().split()[0])
            except OSError:
                continue
    return total / 1e9


def descends_from(pid, ancestor):
    while pid > 1:
        try:
            with open(f"/proc/{pid}/stat") as stat:
                pid = int(stat.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            return False
        if pid == ancestor:
            return True
    return False


class Watcher:
    """The frame counter, its lines collected with their times as they arrive."""

    def __init__(self, counter, env):
        self.process = subprocess.Popen([counter], env=env, stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "watching":
            raise RuntimeError("the frame counter did not start")
        self.maps, self.frames, self.changes = [], [], []
        self.thread = threading.Thread(target=self.collect, daemon=True)
        self.thread.start()

    def collect(self):
        for line in self.process.stdout:
            kind, when = line.split()[:2]
            {"map": self.maps, "frame": self.frames, "change": self.changes}[kind].append(float(when))

    def frames_between(self, start, end):
        return sum(1 for t in self.frames if start <= t < end)

    def first_frame_after(self, start, timeout=5.0):
        """The first change of the screen once a window has mapped after start."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            maps = [t for t in self.maps if t >= start]
            later = [t for t in self.frames if maps and t >= maps[0]]
            if later:
                return later[0]
            time.sleep(0.002)
        return None

    def frame_complete(self, first, quiet=0.015, timeout=5.0):
        """The last change of the frame that began at `first`: the picture is whole then."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            later = [t for t in self.changes if t >= first]
            if later:
                last = later[0]
                for t in later[1:]:
                    if t - last >= quiet:
                        return last
                    last = t
                if time.monotonic() - last >= quiet:
                    return last
            time.sleep(0.005)
        return None

    def stop(self):
        self.process.terminate()
        self.process.wait()


def end_program(process):
    """Ends a measured program as a host would, and kills it if it does not go."""
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def sleeps(pid):
    """How often the main thread has gone to sleep of its own accord: once per wake-up."""
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0


def resident_mb(pid, field="VmRSS"):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return float("nan")


class Steady:
    """What one program costs once it runs: resident size, CPU per second, frames."""

    def __init__(self, name, program_cpu, server_cpu, seconds, frames, resident, wakes):
        self.name, self.seconds, self.frames, self.resident = name, seconds, frames, resident
        self.wakes = wakes
        self.program, self.server = program_cpu / seconds, server_cpu / seconds

    @property
    def total(self):
        return self.program + self.server

    def report(self):
        per_hundred = 100 * (self.program + self.server) * self.seconds / self.frames \
            if self.frames else float("nan")
        print(f"  {self.name}: resident {self.resident:.1f} MB after {SETTLE:.0f} s; CPU per second "
              f"{100 * self.program:.3f} % program + {100 * self.server:.3f} % X server = "
              f"{100 * self.total:.3f} % of a core; {self.frames} frames in {self.seconds:.1f} s "
              f"({per_hundred:.3f} s CPU per 100 frames; "
              f"{self.wakes / self.frames if self.frames else float('nan'):.2f} wake-ups per frame)")


SETTLE = 5.0


def steady_figures(name, command, server, counter, seconds):
    """Resident size after SETTLE seconds, then CPU of the program and the server apart."""
    watcher = Watcher(counter, server.env)
    program = subprocess.Popen(command, env=server.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    time.sleep(SETTLE)
    resident = resident_mb(program.pid)
    start = time.monotonic()
    program_before, server_before = cpu_seconds(program.pid), cpu_seconds(server.process.pid)
    sleeps_before = sleeps(program.pid)
    time.sleep(seconds)
    wakes = sleeps(program.pid) - sleeps_before
    program_cpu = cpu_seconds(program.pid) - program_before
    server_cpu = cpu_seconds(server.process.pid) - server_before
    end = time.monotonic()
    frames = watcher.frames_between(start, end)
    end_program(program)
    watcher.stop()
    figures = Steady(name, program_cpu, server_cpu, end - start, frames, resident, wakes)
    figures.report()
    return figures


def start_and_exit_times(program, server, counter, runs):
    """Start to first frame, and key press to exit, over a few full-screen runs."""
    first_frames, exits, peaks, faults = [], [], [], []
    for _ in range(runs):
        watcher = Watcher(counter, server.env)
        faults_before = server.minor_faults()
        started = time.monotonic()
        process = subprocess.Popen([program, "/s"], env=server.env)
        first = watcher.first_frame_after(started, timeout=20.0)
        # A picture sent in parts counts once its last part is on screen.
        whole = watcher.frame_complete(first) if first is not None else None
        if whole is not None:
            first_frames.append(whole - started)
            faults.append(server.minor_faults() - faults_before)
        time.sleep(0.5)
        peaks.append(resident_mb(process.pid, "VmHWM"))
        pressed = time.monotonic()
        subprocess.run(["xdotool", "key", "shift"], env=server.env, check=True)
        process.wait(timeout=10)
        exits.append(time.monotonic() - pressed)
        watcher.stop()
        time.sleep(0.3)  # the desktop repaints where the display was
    # How long xdotool itself takes to start and send the key, included in the exit times.
    sends = []
    for _ in range(runs):
        before = time.monotonic()
        subprocess.run(["xdotool", "key", "shift"], env=server.env, check=True)
        sends.append(time.monotonic() - before)
    return first_frames, exits, sends, peaks, faults


class Server:
    def __init__(self, width, height):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as answer:
            self.env = dict(os.environ, DISPLAY=":" + answer.readline().strip())
        self.env.pop("XSCREENSAVER_WINDOW", None)
        self.env.pop("WAYLAND_DISPLAY", None)

    def minor_faults(self):
        """Page faults the server has taken so far that needed no disk read."""
        with open(f"/proc/{self.process.pid}/stat") as stat:
            # Field 10 of the line; the fields after the command's closing bracket start at 3.
            return int(stat.read().rsplit(")", 1)[1].split()[7])

    def stop(self):
        self.process.terminate()
        self.process.wait()


def milliseconds(values):
    if not values:
        return "n/a"
    return (f"median {1000 * statistics.median(values):.1f} ms "
            f"(min {1000 * min(values):.1f}, max {1000 * max(values):.1f}, {len(values)} runs)")


def counts(values):
    if not values:
        return "n/a"
    return (f"median {statistics.median(values):.0f} (min {min(values)}, max {max(values)}, "
            f"{len(values)} runs)")


def report_floor(floor, ours, noseguy):
    """The idle client's CPU beside noseguy's, and what kelvadrin costs above it."""
    if noseguy:
        print(f"  idle client as a share of noseguy's program + X server: program "
              f"{floor.program / noseguy.total:.3f}, X server {floor.server / noseguy.total:.3f}, "
              f"together {floor.total / noseguy.total:.3f}")
    print(f"  Floor on this machine for a client that presents {SKELETONS} skeleton-sized "
          f"rectangles ten times a second without drawing: {100 * floor.program:.3f} % program "
          f"+ {100 * floor.server:.3f} % X server = {100 * floor.total:.3f} % of a core")
    print(f"  kelvadrin above that floor: {100 * (ours.program - floor.program):+.3f} % program, "
          f"{100 * (ours.server - floor.server):+.3f} % X server")


def screen_image_mb(width, height):
    return width * height * 4 / 2**20


def with_server(width, height, helper, body):
    server = Server(width, height)
    try:
        if helper:
            subprocess.run([helper, "desktop", "bands"], env=server.env, check=True)
        return body(server)
    finally:
        server.stop()


def private_mb(pid):
    """Private memory of a process as Linux counts it (pages of its own, touched)."""
    total = 0
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith(("Private_Clean:", "Private_Dirty:")):
                total += int(line.split()[1])
    return total / 1024


def windows_private_bytes(program, server):
    """The Windows build's /s under Wine, in a fresh prefix: its private memory after SETTLE s."""
    import tempfile
    prefix = tempfile.mkdtemp(prefix="kelvadrin-bench-wine-")
    env = dict(server.env, WINEPREFIX=prefix, WINEARCH="win64", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=")
    try:
        subprocess.run(["wineboot", "-i"], env=env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=env, check=True)
        process = subprocess.Popen(["wine", program, "/s"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(SETTLE + 3)  # Wine starts slower than the native program
        pids = [int(entry) for entry in os.listdir("/proc") if entry.isdigit()]
        found = []
        for pid in pids:
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    if b"Kelvadrin.scr" in cmdline.read():
                        found.append((private_mb(pid), resident_mb(pid), pid))
            except OSError:
                continue
        subprocess.run(["wineserver", "-k"], env=env)
        process.wait(timeout=10)
        return max(found) if found else None
    finally:
        subprocess.run(["rm", "-rf", prefix])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", help="kelvadrin; needed for --sizes and --start-sizes")
    parser.add_argument("--counter", help="the frame counter; needed for --sizes and --start-sizes")
    parser.add_argument("--idle-client", help="the idle client that shows this machine's floor")
    parser.add_argument("--helper", help="paints a known desktop first")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--sizes", default="1920x1080,3840x2160",
                        help="screens for the resident size and CPU figures")
    parser.add_argument("--start-sizes", default="1920x1080,3840x2160,7680x4320",
                        help="screens for the start-up figures")
    parser.add_argument("--windows-program", help="Kelvadrin.scr, measured under Wine at 1920 x 1080")
    options = parser.parse_args()
    sizes = list(filter(None, options.sizes.split(",")))
    start_sizes = list(filter(None, options.start_sizes.split(",")))
    if (sizes or start_sizes) and not (options.program and options.counter):
        parser.error("--program and --counter are required for the screens in --sizes and "
                     "--start-sizes (pass --sizes= --start-sizes= to measure only "
                     "--windows-program)")

    for size in sizes:
        width, height = (int(n) for n in size.split("x"))
        image = screen_image_mb(width, height)
        print(f"{width} x {height} (one screen image {image:.1f} MB; resident goal "
              f"{2 * image + 30:.0f} MB)")

        def steady(server):
            ours = steady_figures("kelvadrin /s", [options.program, "/s"], server,
                                  options.counter, options.seconds)
            theirs = None
            if not os.access(NOSEGUY, os.X_OK):
                print(f"  {NOSEGUY} missing (Debian package xscreensaver-data-extra): no ratio")
            else:
                theirs = steady_figures("noseguy --root", [NOSEGUY, "--root"], server,
                                        options.counter, options.seconds)
                print(f"  CPU per second, kelvadrin / noseguy (program + X server): "
                      f"{ours.total / theirs.total:.3f} (goal: at most 0.25)")
                print(f"  kelvadrin's own CPU: {100 * ours.program:.3f} % of a core "
                      f"(goal at 1920 x 1080: at most 0.15 %)")
            if not options.idle_client:
                print("  no --idle-client given: this machine's floor is not measured")
                return
            floor = steady_figures(f"idle client ({SKELETONS} puts of 168 x 200 px per 100 ms)",
                                   [options.idle_client, str(SKELETONS)], server,
                                   options.counter, options.seconds)
            report_floor(floor, ours, theirs)

        with_server(width, height, options.helper, steady)

    goals = {"1920x1080": 150, "3840x2160": 150, "7680x4320": 400}
    for size in start_sizes:
        width, height = (int(n) for n in size.split("x"))

        def start_up(server):
            first_frames, exits, sends, peaks, faults = start_and_exit_times(
                options.program, server, options.counter, options.runs)
            goal = goals.get(size)
            print(f"{width} x {height}: start to first whole frame {milliseconds(first_frames)}"
                  + (f" (goal: {goal} ms)" if goal else ""))
            print(f"  peak resident {max(peaks, default=float('nan')):.1f} MB; key press to "
                  f"exit {milliseconds(exits)} (goal: 50 ms; xdotool's own start and send: "
                  f"{milliseconds(sends)})")
            print(f"  X server page faults during start-up: {counts(faults)}")

        with_server(width, height, options.helper, start_up)

    if options.windows_program:
        found = with_server(1920, 1080, options.helper,
                            lambda server: windows_private_bytes(options.windows_program, server))
        if found:
            print(f"Windows build under Wine at 1920 x 1080: private memory {found[0]:.1f} MB, "
                  f"resident {found[1]:.1f} MB (for information)")
        else:
            print("Windows build under Wine: the process was not found")


if __name__ == "__main__":
    main()
