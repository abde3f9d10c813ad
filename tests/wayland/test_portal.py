"""The desktop from the desktop portal, when the compositor gives no copy: a stand-in portal on a
private session bus answers with a picture, refuses, or never answers; each ends in the picture
or in black, in time. The X11 port on XWayland, whose root holds no desktop, asks it too."""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hosts"))
from host_session import BUS_CONFIG  # noqa: E402
from wayland_session import (DESKTOP_PROBE, STAND_IN_PORTAL, SwayTestCase, give_to_user,
                             png_bytes, read_ppm, run)  # noqa: E402

PURPLE = 0x8844CC
SWAY_BACKGROUND = 0x305070


class Portal(SwayTestCase):
    xwayland = True

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        for tool, path in (("KELVADRIN_DESKTOP_PROBE", DESKTOP_PROBE),
                           ("KELVADRIN_STAND_IN_PORTAL", STAND_IN_PORTAL)):
            if not path or not os.access(path, os.X_OK):
                raise RuntimeError(f"{tool} must name the test's program")
        cls.probe = cls.sway.own_copy(DESKTOP_PROBE)
        cls.stand_in = cls.sway.own_copy(STAND_IN_PORTAL)
        home = cls.sway.home
        cls.pictures = os.path.join(home, "pictures")
        os.makedirs(cls.pictures)
        cls.picture = os.path.join(cls.pictures, "desktop.png")
        with open(cls.picture, "wb") as out:
            out.write(png_bytes(64, 36, lambda x, y: PURPLE))
        config = os.path.join(home, "bus.conf")
        with open(config, "w") as out:
            out.write(BUS_CONFIG.format(folder=cls.sway.runtime))
        give_to_user(home)
        cls.bus = cls.sway.start("dbus-daemon", f"--config-file={config}", "--nofork",
                                 "--print-address=1", stdout=subprocess.PIPE, text=True)
        cls.bus_address = cls.bus.stdout.readline().strip()
        cls.bus.stdout.close()

    @classmethod
    def tearDownClass(cls):
        cls.bus.terminate()
        cls.bus.wait(timeout=10)
        super().tearDownClass()

    def desktop(self, *options, env=None):
        """The probe's picture of the desktop, and how long it took in milliseconds."""
        env = dict(env or self.sway.env, DBUS_SESSION_BUS_ADDRESS=self.bus_address)
        out = os.path.join(self.sway.home, "probe.ppm")
        answer = self.sway.run(self.probe, *options, out, env=env)
        found = re.match(r"copied (\d+)x(\d+) in (\d+) ms", answer)
        self.assertTrue(found, answer)
        with open(out, "rb") as picture:
            return read_ppm(picture.read()), int(found.group(3))

    def portal(self, *mode):
        env = dict(self.sway.env, DBUS_SESSION_BUS_ADDRESS=self.bus_address)
        portal = self.sway.start(self.stand_in, *mode, env=env, stdout=subprocess.PIPE,
                                 text=True)
        self.assertEqual(portal.stdout.readline().strip(), "ready")
        self.addCleanup(self.stop, portal)
        return portal

    @staticmethod
    def stop(portal):
        portal.terminate()
        portal.wait(timeout=10)
        portal.stdout.close()

    def assertAll(self, picture, colour):
        self.assertEqual(set(picture.pixels), {colour})

    def test_the_compositor_copy_comes_first(self):
        self.portal("answer", self.picture)
        picture, took = self.desktop()
        self.assertAll(picture, SWAY_BACKGROUND)
        print(f"  compositor copy: {took} ms")

    def test_a_portal_that_answers_gives_its_picture_and_its_file_goes(self):
        portal = self.portal("answer", self.picture)
        picture, took = self.desktop("--no-compositor-copies")
        # Stretched from 64 x 36 to the whole output.
        self.assertEqual((picture.width, picture.height), (1280, 720))
        self.assertAll(picture, PURPLE)
        self.assertEqual(portal.stdout.readline().split()[1], "interactive=0")
        self.assertEqual(os.listdir(self.pictures), ["desktop.png"], "the screenshot was left")
        print(f"  portal answer: {took} ms")

    def test_the_x11_port_on_xwayland_takes_the_portals_picture(self):
        self.portal("answer", self.picture)
        x_env = dict(self.sway.env, DISPLAY=self.sway.x_display())
        picture, took = self.desktop("--x11", env=x_env)
        self.assertEqual((picture.width, picture.height), (1280, 720))
        self.assertAll(picture, PURPLE)
        print(f"  portal answer on XWayland: {took} ms")

    def test_a_portal_that_refuses_or_never_answers_leaves_black_in_time(self):
        for mode in ("refuse", "silent", None):
            with self.subTest(portal=mode or "none on the bus"):
                portal = self.portal(mode) if mode else None
                picture, took = self.desktop("--no-compositor-copies")
                self.assertAll(picture, 0)
                # Never a hang: the probe's own limit is well under this.
                self.assertLess(took, 1000)
                print(f"  portal {mode or 'missing'}: black after {took} ms")
                if portal:
                    self.stop(portal)


if __name__ == "__main__":
    run()
