"""How a run on Wayland ends when the compositor does not play its part.

The compositor killed mid-run ends the run with exit 1 and a line saying so, as the X server's
end does on X11. A socket that takes the connection and never answers holds no start for ever:
after 2 s the X11 port is tried, or the program says why it cannot run; --help --verbose too.
"""

import os
import socket
import subprocess
import tempfile
import threading
import time
import unittest

from wayland_session import Sway, program_with_settings, run, wait_until
from x11_session import XServer

GREEN = 0x00C000
OUTPUTS = [("HEADLESS-1", 640, 480, 0, 0, "#305070 solid_color")]


class SilentCompositor:
    """A Wayland socket that takes every connection and never says a word."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="kelvadrin-silent-")
        os.chmod(self.folder, 0o755)
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(os.path.join(self.folder, "wayland-silent"))
        os.chmod(os.path.join(self.folder, "wayland-silent"), 0o777)
        self.server.listen(16)
        self.taken = []
        threading.Thread(target=self.take, daemon=True).start()

    def take(self):
        while True:
            try:
                connection, _ = self.server.accept()
            except OSError:
                return
            self.taken.append(connection)

    def env(self, base):
        env = dict(base, XDG_RUNTIME_DIR=self.folder, WAYLAND_DISPLAY="wayland-silent")
        env.pop("DISPLAY", None)
        return env

    def close(self):
        self.server.close()
        for connection in self.taken:
            connection.close()


class Endings(unittest.TestCase):
    def run_program(self, *arguments, env, timeout=10):
        started = time.monotonic()
        done = subprocess.run([os.environ["KELVADRIN"], *arguments], env=env, capture_output=True,
                              text=True, timeout=timeout)
        return done, time.monotonic() - started

    def test_the_compositors_end_ends_the_run_with_a_failure_and_a_line(self):
        sway = Sway(OUTPUTS)
        self.addCleanup(sway.stop)
        program = program_with_settings(sway.home, "green", background_colour=GREEN)
        process = sway.start(program, "/s", stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        self.assertTrue(wait_until(lambda: GREEN in sway.screenshot().pixels[:1000], 10),
                        "the run never showed")
        sway.process.kill()
        try:
            status = process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.fail("the run went on without its compositor")
        said = process.stderr.read()
        process.stderr.close()
        process.stdout.close()
        self.assertEqual(status, 1, said)
        self.assertRegex(said, r"kelvadrin: the Wayland compositor at wayland-\d+ went away")

    def test_a_compositor_that_never_answers_holds_no_start(self):
        silent = SilentCompositor()
        self.addCleanup(silent.close)
        env = silent.env(os.environ)
        # No X11 to fall back on: the program says why it cannot run.
        for arguments, status, said in (
                (["--help", "--verbose"], 0,
                 r"The full-screen run here: wayland: the compositor at wayland-silent does not "
                 r"answer \(waited 2 s\); x11: "),
                (["/s"], 1, r"kelvadrin: no display to run on \(wayland: the compositor at "
                            r"wayland-silent does not answer \(waited 2 s\); x11: ")):
            with self.subTest(arguments=arguments):
                done, took = self.run_program(*arguments, env=env)
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertRegex(done.stdout + done.stderr, said)
                self.assertLess(took, 5, "the start waited too long")

        # With an X display the run goes there.
        x = XServer()
        self.addCleanup(x.stop)
        with_x = dict(env, DISPLAY=x.env["DISPLAY"])
        started = time.monotonic()
        process = subprocess.Popen([os.environ["KELVADRIN"], "/s"], env=with_x,
                                   stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        self.assertTrue(wait_until(lambda: "Form1" in x.top_level_names(), 8),
                        "no X11 display after the silent compositor")
        self.assertLess(time.monotonic() - started, 8)
        x.xdotool("key", "shift")
        self.assertEqual(process.wait(timeout=5), 0, process.stderr.read())
        process.stderr.close()


if __name__ == "__main__":
    run()
