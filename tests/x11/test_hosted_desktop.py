"""The desktop inside a screen-saver host's window, which covers the screen before the march
starts: the screenshot the host leaves on its window, else the wallpaper the root names, else
the screen as it is (the host's own window). Ids that name nothing any more are passed over."""

import os
import shutil
import signal
import tempfile
import time

from x11_session import BANDS, HELPER, HOST_GREY, PROGRAM, Helper, ServerTestCase, run, wait_until

HOST_LEFT, HOST_TOP = 40, 30  # where the helper maps its host
SETTINGS = "[Section]\r\n背景区分=0\r\n行進間隔=75\r\nBGM区分=0\r\n".encode("shift_jis")


def band_at(x, width):
    return BANDS[x * 8 // width]


def row_at(y, height):
    return BANDS[7 - y * 8 // height]


class HostedDesktop(ServerTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # A copy of the program beside settings asking for the desktop as the background.
        cls.folder = tempfile.mkdtemp(prefix="kelvadrin-hosted-")
        cls.program = shutil.copy(PROGRAM, os.path.join(cls.folder, "kelvadrin"))
        with open(os.path.join(cls.folder, "Kelvadrin.ini"), "wb") as settings:
            settings.write(SETTINGS)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        # Plain, so that reading the screen (the host's grey) tells itself from every picture.
        self.server.paint_desktop("plain")

    def march_in_host(self, screenshot, xroot, esetroot, size=(400, 300)):
        """The area of a host of `size`, as the march shows over it: the best of a few
        screenshots, as the skeletons cover a part of it."""
        self.server.run(HELPER, "wallpaper", xroot, esetroot)
        host = Helper(self.server, "host", str(size[0]), str(size[1]))
        try:
            if screenshot != "none":
                self.assertEqual(host.tell(f"screenshot {screenshot}"), "screenshot set")
            area = (HOST_LEFT, HOST_TOP, *size)
            before = self.server.screenshot(area).pixels
            env = dict(self.server.env, XSCREENSAVER_WINDOW=str(host.id))
            process = self.server.start(self.program, "-root", env=env)
            self.programs.append(process)
            self.assertTrue(wait_until(lambda: self.server.screenshot(area).pixels != before, 5),
                            "nothing drawn in the host")
            pictures = []
            for _ in range(8):
                pictures.append(self.server.screenshot(area))
                time.sleep(0.1)
            self.assertRunning(process)
            process.send_signal(signal.SIGTERM)
            self.assertEnds(process, 1.0, "after SIGTERM")
            return pictures
        finally:
            host.close()

    def assertShows(self, pictures, expected, message):
        best = max(p.share_matching(expected) for p in pictures)
        self.assertGreater(best, 0.8, f"{message}: {best:.0%} as expected")

    def test_the_first_picture_there_is_shows_under_the_host(self):
        width, height = self.width, self.height
        rows = lambda x, y: row_at(HOST_TOP + y, height)
        bands = lambda x, y: band_at(HOST_LEFT + x, width)
        cases = [
            ("the host's screenshot", "rows", "bands", "bands", rows),
            ("the wallpaper without a screenshot", "none", "bands", "none", bands),
            ("the older wallpaper name after stale ids", "stale", "stale", "bands", bands),
            ("the screen after stale ids", "stale", "stale", "stale", lambda x, y: HOST_GREY),
        ]
        for name, screenshot, xroot, esetroot, expected in cases:
            with self.subTest(name):
                self.assertShows(self.march_in_host(screenshot, xroot, esetroot), expected, name)

    def test_a_preview_shows_the_whole_screenshot_in_small(self):
        # A quarter of the screen each way, as a settings program's preview.
        size = (self.width // 4, self.height // 4)
        pictures = self.march_in_host("rows", "bands", "bands", size)
        self.assertShows(pictures, lambda x, y: row_at(y, size[1]), "the screenshot fitted")


if __name__ == "__main__":
    run()
