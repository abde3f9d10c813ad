#!/usr/bin/env python3
"""Reports how the X11 port performs under Xvfb at 1920 x 1080, in one run.

Figures (reported, never asserted):
  - CPU time of kelvadrin plus the X server per 100 march steps, the same for XScreenSaver's
    noseguy per 100 of its frames, and their ratio (goal: at most 0.5);
  - the time from start to the first frame on screen (goal: 150 ms);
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
        self.maps, self.frames = [], []
        self.thread = threading.Thread(target=self.collect, daemon=True)
        self.thread.start()

    def collect(self):
        for line in self.process.stdout:
            kind, when = line.split()
            (self.maps if kind == "map" else self.frames).append(float(when))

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

    def stop(self):
        self.process.terminate()
        self.process.wait()


def steady_figures(name, command, server, counter, seconds):
    """CPU seconds of the program and the server per 100 frames, over a steady stretch."""
    watcher = Watcher(counter, server.env)
    program = subprocess.Popen(command, env=server.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    time.sleep(1.5)  # past start-up
    start = time.monotonic()
    program_before, server_before = cpu_seconds(program.pid), cpu_seconds(server.process.pid)
    time.sleep(seconds)
    program_cpu = cpu_seconds(program.pid) - program_before
    server_cpu = cpu_seconds(server.process.pid) - server_before
    end = time.monotonic()
    frames = watcher.frames_between(start, end)
    program.send_signal(signal.SIGTERM)
    try:
        program.wait(timeout=5)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
    watcher.stop()
    cpu = program_cpu + server_cpu
    per_hundred = 100 * cpu / frames if frames else float("nan")
    print(f"{name}: {frames} frames in {end - start:.2f} s; CPU {program_cpu:.2f} s program + "
          f"{server_cpu:.2f} s X server = {per_hundred:.3f} s per 100 frames")
    return per_hundred


def start_and_exit_times(program, server, counter, runs):
    """Start to first frame, and key press to exit, over a few full-screen runs."""
    first_frames, exits = [], []
    for _ in range(runs):
        watcher = Watcher(counter, server.env)
        started = time.monotonic()
        process = subprocess.Popen([program, "/s"], env=server.env)
        first = watcher.first_frame_after(started)
        if first is not None:
            first_frames.append(first - started)
        time.sleep(0.5)
        pressed = time.monotonic()
        subprocess.run(["xdotool", "key", "shift"], env=server.env, check=True)
        process.wait(timeout=5)
        exits.append(time.monotonic() - pressed)
        watcher.stop()
        time.sleep(0.3)  # the desktop repaints where the display was
    # How long xdotool itself takes to start and send the key, included in the exit times.
    sends = []
    for _ in range(runs):
        before = time.monotonic()
        subprocess.run(["xdotool", "key", "shift"], env=server.env, check=True)
        sends.append(time.monotonic() - before)
    return first_frames, exits, sends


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

    def stop(self):
        self.process.terminate()
        self.process.wait()


def milliseconds(values):
    if not values:
        return "n/a"
    return (f"median {1000 * statistics.median(values):.1f} ms "
            f"(min {1000 * min(values):.1f}, max {1000 * max(values):.1f}, {len(values)} runs)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--counter", required=True)
    parser.add_argument("--helper", help="paints a known desktop first")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()

    server = Server(1920, 1080)
    try:
        if options.helper:
            subprocess.run([options.helper, "desktop", "bands"], env=server.env, check=True)
        ours = steady_figures("kelvadrin /s", [options.program, "/s"], server, options.counter,
                              options.seconds)
        if os.access(NOSEGUY, os.X_OK):
            theirs = steady_figures("noseguy --root", [NOSEGUY, "--root"], server,
                                    options.counter, options.seconds)
            print(f"ratio (kelvadrin / noseguy, CPU per 100 frames): {ours / theirs:.3f}"
                  " (goal: at most 0.5)")
        else:
            print(f"{NOSEGUY} missing (Debian package xscreensaver-data-extra): no ratio")
        first_frames, exits, sends = start_and_exit_times(options.program, server,
                                                          options.counter, options.runs)
        print(f"start to first frame: {milliseconds(first_frames)} (goal: 150 ms)")
        print(f"key press to exit: {milliseconds(exits)} (goal: 50 ms)")
        print(f"  of which xdotool's own start and send: {milliseconds(sends)}")
    finally:
        server.stop()


if __name__ == "__main__":
    main()
