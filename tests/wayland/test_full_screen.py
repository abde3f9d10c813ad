"""One output: the march over the frozen desktop or a colour, ended by a key."""

import os
import signal
import subprocess
import tempfile
import time

from wayland_session import (BANDS, SwayTestCase, band_at, is_bone, png_bytes,
                             program_with_settings, run, wait_until)

WIDTH, HEIGHT = 1280, 720
ORANGE = 0xFF8000  # kept in the settings file as 0x0080FF


class FullScreen(SwayTestCase):
    @classmethod
    def setUpClass(cls):
        # The desktop: upright bands of known colours, shown pixel for pixel.
        cls.bands = tempfile.NamedTemporaryFile(prefix="kelvadrin-bands-", suffix=".png",
                                                delete=False)
        cls.bands.write(png_bytes(WIDTH, HEIGHT, lambda x, y: band_at(x, WIDTH)))
        cls.bands.close()
        os.chmod(cls.bands.name, 0o644)
        cls.outputs = [("HEADLESS-1", WIDTH, HEIGHT, 0, 0, f"{cls.bands.name} center")]
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        os.unlink(cls.bands.name)

    def share(self, shot, expected):
        """The share of pixels that are expected(x, y), skeletons left out."""
        seen = same = 0
        for y in range(0, shot.height, 5):
            for x in range(0, shot.width, 5):
                pixel = shot.at(x, y)
                if is_bone(pixel):
                    continue
                seen += 1
                same += pixel == expected(x, y)
        return same / seen

    def end_with_a_key(self, process):
        pressed = time.monotonic()
        self.sway.key()
        self.assertEnds(process, 1.0, "after a key")
        print(f"  key to exit: {1000 * (time.monotonic() - pressed):.0f} ms (wtype included)")

    def test_the_march_goes_over_the_frozen_desktop_until_a_key(self):
        program = program_with_settings(self.sway.home, "desktop")
        process = self.start_program("/s", program=program)
        shot = self.wait_for_bones(lambda x, y: band_at(x, WIDTH), keep_as="wayland-desktop")
        # Skeletons over the desktop as it was: the bands around them, nothing black.
        self.assertGreater(self.share(shot, lambda x, y: band_at(x, WIDTH)), 0.75)
        self.assertLess(self.share(shot, lambda x, y: 0), 0.1)
        self.assertIsNone(process.poll())
        self.end_with_a_key(process)
        # The desktop itself again, the layer surface gone.
        after = self.sway.screenshot()
        self.assertGreater(sum(p in BANDS for p in after.pixels[::97]) / len(after.pixels[::97]),
                           0.99)

    def test_the_march_goes_over_the_chosen_colour(self):
        program = program_with_settings(self.sway.home, "colour", background_colour=0x0080FF)
        process = self.start_program("/s", program=program)
        shot = self.wait_for_bones(ORANGE, keep_as="wayland-colour")
        self.assertGreater(self.share(shot, lambda x, y: ORANGE), 0.75)
        self.end_with_a_key(process)

    def test_swayidle_starts_it_when_the_user_is_idle(self):
        program = program_with_settings(self.sway.home, "idle", background_colour=0x0080FF)
        # As a user's sway configuration has it, with a timeout of one second.
        idle = self.sway.start("swayidle", "timeout", "1", f"exec {program} /s",
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: [os.kill(pid, signal.SIGKILL) for pid in running(program)])
        try:
            self.wait_for_bones(ORANGE, timeout=15)
        finally:
            # Once is enough: idle again after the run, it would start another.
            idle.terminate()
            idle.wait(timeout=10)
        self.assertEqual(len(running(program)), 1, "one run on idle")
        self.sway.key()
        self.assertTrue(wait_until(lambda: not running(program), 1.0), "the run outlived a key")


def running(program):
    """Pids of the processes running this copy of the program."""
    found = []
    for entry in os.listdir("/proc"):
        try:
            if entry.isdigit() and os.readlink(f"/proc/{entry}/exe") == program:
                found.append(int(entry))
        except OSError:
            continue
    return found


if __name__ == "__main__":
    run()
