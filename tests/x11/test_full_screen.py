"""The full-screen run over a known desktop: the frozen copy, the march, and what ends it."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

from x11_session import (PLAIN, PROGRAM, ServerTestCase, band_at, run, wait_until)

# A colour background and an MP3, in the settings beside a copy of the program.
MUSIC_SETTINGS = "[Section]\r\n背景区分=1\r\n行進間隔=75\r\nBGM区分=2\r\nBGMﾌｧｲﾙ={}\r\n"


class FullScreenRun(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.server.paint_desktop("bands")

    def start_display(self):
        process = self.start_program("/s")
        self.wait_for_display()
        return process

    def bands_share(self, picture):
        return picture.share_matching(lambda x, y: band_at(x, picture.width))

    def test_marches_over_a_frozen_copy_and_a_shift_ends_it(self):
        self.server.xdotool("mousemove", "300", "200")
        self.assertTrue(self.server.pointer_shows_at(300, 200), "no pointer to begin with")
        process = self.start_display()
        # The desktop changes under the display; the display keeps the copy it made.
        self.server.paint_desktop("plain")
        first = self.server.screenshot()
        self.assertGreater(self.bands_share(first), 0.85, "the first picture is not the desktop")
        self.assertTrue(wait_until(lambda: self.bands_share(self.server.screenshot()) < 1.0, 5),
                        "no skeleton on the screen")
        second = self.server.screenshot()
        self.assertTrue(wait_until(lambda: self.server.screenshot().pixels != second.pixels, 3),
                        "the skeletons did not move")
        third = self.server.screenshot()
        for picture in (second, third):
            share = self.bands_share(picture)
            self.assertGreater(share, 0.6, "the frozen desktop is gone")
            self.assertLess(share, 1.0, "no skeleton on the screen")
        self.assertFalse(self.server.pointer_shows_at(300, 200), "the pointer shows during the run")

        self.server.xdotool("key", "shift")
        self.assertEnds(process, 1.0, "after a lone Shift")
        self.assertTrue(self.server.pointer_shows_at(300, 200), "the pointer stays hidden")
        after = self.server.screenshot()
        self.assertGreater(after.share_matching(lambda x, y: PLAIN), 0.99,
                           "the display is still on the screen")

    def test_every_key_ends_the_run(self):
        for key in ("ctrl", "alt", "Escape", "a", "F5"):
            with self.subTest(key=key):
                process = self.start_display()
                self.server.xdotool("key", key)
                self.assertEnds(process, 1.0, f"after {key}")

    def test_a_click_ends_the_run_and_motion_does_not(self):
        process = self.start_display()
        for x, y in ((10, 10), (600, 400), (320, 240), (0, 479)):
            self.server.xdotool("mousemove", str(x), str(y))
            time.sleep(0.05)
        time.sleep(0.3)
        self.assertRunning(process, "after the pointer moved")
        self.server.xdotool("click", "1")
        self.assertEnds(process, 1.0, "after a click")

    def test_a_terminal_ends_the_run_as_a_host_does(self):
        self.server.xdotool("mousemove", "300", "200")
        for ending in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=ending.name):
                process = self.start_display()
                process.send_signal(ending)
                self.assertEnds(process, 1.0, f"after {ending.name}")
                self.assertTrue(self.server.pointer_shows_at(300, 200), "the pointer stays hidden")

    def test_a_key_or_a_signal_ends_a_run_whose_sound_device_is_slow_to_close(self):
        folder = tempfile.mkdtemp(prefix="kelvadrin-music-")
        self.addCleanup(shutil.rmtree, folder, True)
        program = shutil.copy(PROGRAM, os.path.join(folder, "kelvadrin"))
        shutil.copy(os.path.join(os.path.dirname(PROGRAM), "kelvadrin-audio.so"), folder)
        mp3 = os.path.join(folder, "tone.mp3")
        subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", mp3, "synth", "4", "sine", "440"],
                       check=True, capture_output=True, timeout=60)
        with open(os.path.join(folder, "Kelvadrin.ini"), "wb") as settings:
            settings.write(MUSIC_SETTINGS.format(mp3).encode("shift_jis"))
        sound = os.path.join(folder, "sound.raw")
        # SDL's disk device sleeps 30 s after each buffer it writes, and closes only then.
        env = dict(self.server.env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=sound,
                   SDL_DISKAUDIODELAY="30000")
        endings = {"a key": lambda process: self.server.xdotool("key", "shift"),
                   "SIGTERM": lambda process: process.send_signal(signal.SIGTERM)}
        for name, end in endings.items():
            with self.subTest(ending=name):
                process = self.server.start(program, "/s", env=env)
                self.programs.append(process)
                self.wait_for_display()
                self.assertTrue(
                    wait_until(lambda: os.path.exists(sound) and os.path.getsize(sound) > 0, 10),
                    "the MP3 does not play")
                end(process)
                self.assertEnds(process, 1.0, f"after {name} with the music playing")
                os.remove(sound)


if __name__ == "__main__":
    run()
