"""Any key ends the run, from whichever keyboard and at whatever moment: a keyboard that comes
with its first key (a wireless one woken by it, one behind a switch), a second keyboard beside a
held one, a key while the program starts, a keyboard unplugged and another plugged in during the
run. The seat has no keyboard before a run unless the row holds one. Each row runs 20 times in
a row, and each run must end within a second of its key.

The start of a run is the moment the program has connected to sway (its first request, as
WAYLAND_DEBUG prints it): a key before that goes to whoever had the keyboard, as on X11.
"""

import subprocess
import threading
import time

from wayland_session import SwayTestCase, program_with_settings, run, wait_until

RUNS = 20
WITHIN = 1.0
SIZE = (480, 270)
DESKTOP = 0x305070
ORANGE = 0xFF8000  # kept in the settings file as 0x0080FF


class Started:
    """The program with the client side of its connection logged, and the moment it connected."""

    def __init__(self, sway, program):
        self.connected = threading.Event()
        env = dict(sway.env, WAYLAND_DEBUG="client")
        self.process = sway.start(program, "/s", env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, text=True)
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for line in self.process.stderr:
            if "get_registry" in line:
                self.connected.set()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.reader.join(timeout=10)
        self.process.stderr.close()


class AnyKey(SwayTestCase):
    outputs = [("HEADLESS-1", *SIZE, 0, 0, "#305070 solid_color")]

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The desktop as background where the key comes during the start, so the program copies
        # it first, as by default; a colour where the test waits until the march shows.
        cls.desktop = program_with_settings(cls.sway.home, "desktop")
        cls.colour = program_with_settings(cls.sway.home, "colour", background_colour=0x0080FF)

    def marching(self):
        return self.sway.screenshot(region=(SIZE[0] // 2, SIZE[1] - 2, 1, 1)).at(0, 0) == ORANGE

    def one_run(self, row, held, unplug_held, after_start):
        """One run of a row: how long from the key to the end, or why it failed."""
        self.assertTrue(wait_until(lambda: self.sway.keyboards() == 0, 10),
                        "a keyboard of the last run is still there")
        keyboard = self.sway.hold_a_keyboard() if held else None
        started = Started(self.sway, self.desktop if after_start is not None else self.colour)
        try:
            self.assertTrue(started.connected.wait(10), f"{row}: the program never connected")
            if after_start is None:
                self.assertTrue(wait_until(self.marching, 10), f"{row}: the march never showed")
                if unplug_held:
                    self.sway.unplug(keyboard)
                    keyboard = None
            else:
                time.sleep(after_start)
            self.sway.key()
            sent = time.monotonic()  # the key has reached sway by now
            try:
                status = started.process.wait(timeout=WITHIN)
            except subprocess.TimeoutExpired:
                return None
            self.assertEqual(status, 0, f"{row}: the run failed")
            return time.monotonic() - sent
        finally:
            started.stop()
            if keyboard is not None:
                self.sway.unplug(keyboard)

    def test_every_key_ends_the_run(self):
        # (row, a keyboard held from before the start, unplugged before the key, the key's
        # seconds after the start or None once the march shows)
        rows = [
            ("a fresh keyboard per key", False, False, None),
            ("a held keyboard, a key from a second one", True, False, None),
            ("a fresh keyboard, the key at the start", False, False, 0.0),
            ("a fresh keyboard, the key 100 ms after the start", False, False, 0.1),
            ("a fresh keyboard, the key 300 ms after the start", False, False, 0.3),
            ("a held keyboard, a key from a second one 100 ms after the start", True, False, 0.1),
            ("the keyboard unplugged, a key from a new one", True, True, None),
        ]
        for row, held, unplug_held, after_start in rows:
            with self.subTest(row=row):
                began = time.monotonic()
                times = [self.one_run(row, held, unplug_held, after_start) for _ in range(RUNS)]
                ended = [t for t in times if t is not None]
                print(f"{row}: {len(ended)}/{RUNS} ended within {WITHIN:.0f} s" +
                      (f", the slowest {1000 * max(ended):.0f} ms after its key" if ended else "") +
                      f" ({time.monotonic() - began:.1f} s)")
                self.assertEqual(len(ended), RUNS, f"{row}: runs that went on after the key")

    def test_a_key_held_from_before_the_start_and_let_go_ends_nothing(self):
        # As on X11, a key is pressed when it goes down: letting go of one held since before the
        # start (the Enter that started the program from a terminal) leaves the run going,
        # whether it is let go while the program starts or once the march shows.
        for hold_ms, marching_first in ((400, False), (1500, True)):
            with self.subTest(held_for=f"{hold_ms} ms"):
                for _ in range(5):
                    self.run_with_a_key_let_go(hold_ms, marching_first)

    def run_with_a_key_let_go(self, hold_ms, marching_first):
        self.assertTrue(wait_until(lambda: self.sway.keyboards() == 0, 10))
        held = self.sway.start("wtype", "-P", "Shift_L", "-s", str(hold_ms), "-p", "Shift_L",
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertTrue(wait_until(lambda: self.sway.keyboards() == 1, 10))
        started = Started(self.sway, self.colour)
        try:
            self.assertTrue(started.connected.wait(10), "the program never connected")
            if marching_first:
                self.assertTrue(wait_until(self.marching, 10), "the march never showed")
            held.wait(timeout=10)  # the key is let go
            time.sleep(0.5)
            self.assertIsNone(started.process.poll(), "the run ended when a key was let go")
            self.sway.key()
            self.assertEqual(started.process.wait(timeout=WITHIN), 0)
        finally:
            started.stop()
            if held.poll() is None:
                held.kill()
                held.wait()


if __name__ == "__main__":
    run()
