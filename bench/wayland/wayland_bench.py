#!/usr/bin/env python3
"""Reports how the Wayland port performs under a headless sway (pixman renderer) at 1920 x 1080,
beside the X11 port under Xvfb at the same size, in the same run.

Figures (reported, never asserted), each with its goal:
  - resident size of `kelvadrin /s` 5 s after start on each (goal on Wayland: two screen
    images + 30 MB);
  - CPU per second of the program and of its display server apart over a steady stretch after
    that (sway with its background helper; Xvfb), and the ratio of the sums (goal: Wayland at
    most 1.5 times X11);
  - the time from start to the first frame on the output at 1920 x 1080 (goal: 150 ms), seen by
    a screencopy watcher, with the peak resident size of those runs.
sway refuses to run as root; as root, sway and both programs run as the user nobody.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "x11"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "wayland"))
from x11_bench import cpu_seconds, end_program, milliseconds, resident_mb  # noqa: E402
from wayland_session import Sway, band_at, png_bytes  # noqa: E402

WIDTH, HEIGHT = 1920, 1080
SETTLE = 5.0


class Figures:
    def __init__(self, name, program, server, seconds, resident):
        self.name, self.resident = name, resident
        self.program, self.server = program / seconds, server / seconds

    @property
    def total(self):
        return self.program + self.server

    def report(self, server_name):
        print(f"  {self.name}: resident {self.resident:.1f} MB after {SETTLE:.0f} s; CPU per "
              f"second {100 * self.program:.3f} % program + {100 * self.server:.3f} % "
              f"{server_name} = {100 * self.total:.3f} % of a core")


def steady(name, start, server_pid, seconds):
    program = start()
    time.sleep(SETTLE)
    resident = resident_mb(program.pid)
    before = cpu_seconds(program.pid), cpu_seconds(server_pid)
    started = time.monotonic()
    time.sleep(seconds)
    program_cpu = cpu_seconds(program.pid) - before[0]
    server_cpu = cpu_seconds(server_pid) - before[1]
    took = time.monotonic() - started
    end_program(program)
    return Figures(name, program_cpu, server_cpu, took, resident)


class Watcher:
    """The frame watcher's lines with the times they name."""

    def __init__(self, sway, watcher):
        self.process = sway.start(watcher, stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "watching":
            raise RuntimeError("the frame watcher did not start")
        self.frames = []
        import threading
        self.thread = threading.Thread(target=self.collect, daemon=True)
        self.thread.start()

    def collect(self):
        for line in self.process.stdout:
            kind, when = line.split()[:2]
            if kind == "frame":
                self.frames.append(float(when))

    def first_after(self, start, timeout=5.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            later = [t for t in self.frames if t >= start]
            if later:
                return later[0]
            time.sleep(0.002)
        return None

    def stop(self):
        self.process.terminate()
        self.process.wait()


def first_frames(sway, program, watcher_program, runs):
    times, peaks = [], []
    for _ in range(runs):
        watcher = Watcher(sway, watcher_program)
        time.sleep(0.2)
        started = time.monotonic()
        process = sway.start(program, "/s", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        first = watcher.first_after(started)
        if first is not None:
            times.append(first - started)
        time.sleep(0.5)
        peaks.append(resident_mb(process.pid, "VmHWM"))
        end_program(process)
        watcher.stop()
        time.sleep(0.3)
    return times, peaks


def xvfb(width, height):
    read_end, write_end = os.pipe()
    process = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
         "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as answer:
        display = ":" + answer.readline().strip()
    return process, display


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--watcher", required=True)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    options.program = os.path.abspath(options.program)
    options.watcher = os.path.abspath(options.watcher)

    bands = tempfile.NamedTemporaryFile(prefix="kelvadrin-bands-", suffix=".png", delete=False)
    bands.write(png_bytes(WIDTH, HEIGHT, lambda x, y: band_at(x, WIDTH)))
    bands.close()
    os.chmod(bands.name, 0o644)
    sway = Sway([("HEADLESS-1", WIDTH, HEIGHT, 0, 0, f"{bands.name} center")])
    # A copy of its own, beside no settings file: the desktop background.
    program = sway.own_copy(options.program)
    image = WIDTH * HEIGHT * 4 / 2**20
    print(f"{WIDTH} x {HEIGHT} (one screen image {image:.1f} MB; resident goal "
          f"{2 * image + 30:.0f} MB)")
    try:
        wayland = steady("kelvadrin /s on Wayland", lambda: sway.start(
            program, "/s", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL),
            sway.process.pid, options.seconds)
        wayland.report("sway")
        server, display = xvfb(WIDTH, HEIGHT)
        try:
            x_env = dict(sway.base_env, DISPLAY=display)
            x11 = steady("kelvadrin /s on X11", lambda: sway.start(
                program, "/s", env=x_env, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL), server.pid, options.seconds)
            x11.report("Xvfb")
        finally:
            server.terminate()
            server.wait()
        print(f"  CPU per second, Wayland / X11 (program + display server): "
              f"{wayland.total / x11.total:.2f} (goal: at most 1.5)")
        times, peaks = first_frames(sway, program, sway.own_copy(options.watcher), options.runs)
        print(f"  start to first frame on the output: {milliseconds(times)} (goal: 150 ms)")
        print(f"  peak resident of those runs: {max(peaks, default=float('nan')):.1f} MB")
    finally:
        sway.stop()
        os.unlink(bands.name)


if __name__ == "__main__":
    main()
