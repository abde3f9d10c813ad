#!/usr/bin/env python3
"""Reports how the settings dialog (`kelvadrin /c`) performs on X11 under Xvfb.

Figures (reported, never asserted), each with its goal:
  - the time from start to the dialog's window mapped, without the opening zoom (goal: at most
    150 ms). The zoom is part of the dialog's load and runs before the window shows; nothing
    turns it off, so its outline is timed from its first map to its destruction and taken off.
    The time with the zoom is reported beside it.
  - the CPU of an open dialog left alone, over 30 s, the program and the X server apart (goal: at
    most 0.1 % of a core for the two together), with the screen changes seen meanwhile (an idle
    dialog draws nothing).
By default a small window manager (openbox) frames the dialog, as on a desktop; the map timed is
then the frame's, which the manager maps once the dialog asks to be shown.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from x11_bench import Server, cpu_seconds, end_program, milliseconds  # noqa: E402


class WindowWatcher:
    """The frame counter's maps, destructions and screen changes, with their times."""

    def __init__(self, counter, env):
        self.process = subprocess.Popen([counter, "--windows"], env=env, stdout=subprocess.PIPE,
                                        text=True)
        if self.process.stdout.readline().strip() != "watching":
            raise RuntimeError("the frame counter did not start")
        self.events = []  # (kind, time, window, override-redirect)
        self.lock = threading.Lock()
        threading.Thread(target=self.collect, daemon=True).start()

    def collect(self):
        for line in self.process.stdout:
            words = line.split()
            window = int(words[2]) if len(words) > 2 else 0
            override = len(words) > 3 and words[3] == "1"
            with self.lock:
                self.events.append((words[0], float(words[1]), window, override))

    def since(self, start):
        with self.lock:
            return [e for e in self.events if e[1] >= start]

    def first_window_map(self, start, timeout):
        """The first map after start of a window that is not an outline: the dialog (or its
        frame)."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for kind, when, _, override in self.since(start):
                if kind == "map" and not override:
                    return when
            time.sleep(0.002)
        return None

    def zoom_between(self, start, end):
        """How long the zoom's outline stood on the screen between start and end."""
        events = [e for e in self.since(start) if e[1] <= end]
        outline = {window for kind, _, window, override in events if kind == "map" and override}
        shown = [when for kind, when, window, _ in events if kind == "map" and window in outline]
        gone = [when for kind, when, window, _ in events if kind == "destroy" and window in outline]
        return max(gone) - min(shown) if shown and gone else 0.0

    def changes_between(self, start, end):
        return sum(1 for kind, when, _, _ in self.since(start) if kind == "frame" and when < end)

    def stop(self):
        self.process.terminate()
        self.process.wait()


class ProgramFolder:
    """A copy of the program and its chooser helper in a folder of their own, with a home of
    its own, so that no settings of the user's are read."""

    def __init__(self, program):
        self.path = tempfile.mkdtemp(prefix="kelvadrin-dialog-bench-")
        self.program = shutil.copy(program, os.path.join(self.path, "kelvadrin"))
        chooser = os.path.join(os.path.dirname(program), "kelvadrin-chooser")
        if os.access(chooser, os.X_OK):
            shutil.copy(chooser, self.path)
        os.mkdir(os.path.join(self.path, "home"))

    def env(self, server):
        return dict(server.env, HOME=os.path.join(self.path, "home"))

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


def start_to_map(folder, server, counter, runs):
    """Start to map, with and without the zoom, over a few runs."""
    with_zoom, zooms = [], []
    for _ in range(runs):
        watcher = WindowWatcher(counter, server.env)
        started = time.monotonic()
        process = subprocess.Popen([folder.program, "/c"], env=folder.env(server))
        mapped = watcher.first_window_map(started, timeout=20.0)
        if mapped is not None:
            with_zoom.append(mapped - started)
            zooms.append(watcher.zoom_between(started, mapped))
        time.sleep(0.3)
        end_program(process)
        watcher.stop()
        time.sleep(0.3)  # the window manager done with the closed window
    without_zoom = [total - zoom for total, zoom in zip(with_zoom, zooms)]
    return with_zoom, zooms, without_zoom


def idle_cpu(folder, server, counter, seconds, settle):
    """CPU per second of the program and of the X server while the dialog stays open."""
    watcher = WindowWatcher(counter, server.env)
    process = subprocess.Popen([folder.program, "/c"], env=folder.env(server))
    try:
        if watcher.first_window_map(time.monotonic() - 1, timeout=20.0) is None:
            raise RuntimeError("the dialog never showed")
        time.sleep(settle)
        start = time.monotonic()
        program_before = cpu_seconds(process.pid)
        server_before = cpu_seconds(server.process.pid)
        time.sleep(seconds)
        program = cpu_seconds(process.pid) - program_before
        x_server = cpu_seconds(server.process.pid) - server_before
        elapsed = time.monotonic() - start
        return program / elapsed, x_server / elapsed, watcher.changes_between(start, start + elapsed)
    finally:
        end_program(process)
        watcher.stop()


def with_window_manager(server, wanted):
    if not wanted:
        return None
    manager = subprocess.Popen(["openbox"], env=server.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    end_at = time.monotonic() + 10
    while time.monotonic() < end_at:
        check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=server.env,
                               capture_output=True, text=True).stdout
        if "window id" in check:
            return manager
        time.sleep(0.05)
    raise RuntimeError("the window manager did not start")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--counter", required=True, help="the frame counter of bench/x11")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--seconds", type=float, default=30.0, help="the idle stretch")
    parser.add_argument("--size", default="1280x1024")
    parser.add_argument("--no-window-manager", action="store_true",
                        help="the dialog straight on the root, unframed")
    options = parser.parse_args()

    width, height = (int(n) for n in options.size.split("x"))
    server = Server(width, height)
    folder = ProgramFolder(options.program)
    manager = None
    try:
        manager = with_window_manager(server, not options.no_window_manager)
        where = "under openbox" if manager else "without a window manager"
        print(f"kelvadrin /c on a {width} x {height} Xvfb screen, {where}")
        with_zoom, zooms, without_zoom = start_to_map(folder, server, options.counter,
                                                      options.runs)
        print(f"  start to the dialog mapped, without the zoom: {milliseconds(without_zoom)}"
              " (goal: at most 150 ms)")
        print(f"  the opening zoom: {milliseconds(zooms)}; start to mapped with it: "
              f"{milliseconds(with_zoom)}")
        program, x_server, changes = idle_cpu(folder, server, options.counter, options.seconds,
                                              settle=2.0)
        print(f"  idle over {options.seconds:.0f} s: {100 * program:.4f} % of a core program + "
              f"{100 * x_server:.4f} % X server = {100 * (program + x_server):.4f} % "
              f"(goal: at most 0.1 %); {changes} screen changes")
    finally:
        if manager:
            manager.terminate()
            manager.wait()
        folder.remove()
        server.stop()


if __name__ == "__main__":
    main()
