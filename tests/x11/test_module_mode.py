"""Module mode: the march inside a window a screen-saver host gives, ended by SIGTERM."""

import os
import shutil
import signal
import tempfile
import time

from x11_session import HELPER, HOST_GREY, PROGRAM, Helper, ServerTestCase, run, wait_until

HOST_LEFT, HOST_TOP = 40, 30
# A colour background, so that every pixel of the display, old or grown, is known.
BACKGROUND = 0x2080E0
SETTINGS = (f"[Section]\r\n背景区分=1\r\n背景色={(BACKGROUND & 0xFF) << 16 | (BACKGROUND & 0xFF00) | BACKGROUND >> 16}"
            "\r\n行進間隔=75\r\nBGM区分=0\r\n").encode("shift_jis")


class ModuleMode(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.server.paint_desktop("bands")
        # Published as desktop programs do: what the display shows under the host's window.
        self.server.run(HELPER, "wallpaper", "bands", "bands")
        self.host = Helper(self.server, "host", "400", "300")

    def tearDown(self):
        super().tearDown()
        self.host.close()

    def host_area(self):
        return self.server.screenshot().crop(HOST_LEFT, HOST_TOP, 400, 300)

    def assertMarchesInHost(self, process):
        # The host starts grey; the display's background and skeletons replace that.
        self.assertTrue(wait_until(lambda: self.host_area().pixels.count(HOST_GREY) < 0.95 * 400 * 300, 3),
                        "nothing drawn in the host")
        first = self.host_area().pixels
        self.assertTrue(wait_until(lambda: self.host_area().pixels != first, 3), "no march in the host")
        self.assertRunning(process)

    def test_window_id_draws_the_march_and_ends_on_sigterm(self):
        process = self.start_program("-window-id", str(self.host.id))
        self.assertMarchesInHost(process)
        # Input belongs to the host, so a key press is not ours to act on.
        self.server.xdotool("key", "shift")
        self.server.xdotool("mousemove", "100", "100", "click", "1")
        time.sleep(0.3)
        self.assertRunning(process, "after input")
        self.assertEqual(self.host.tell("resize 480 360"), "resized")
        self.assertTrue(wait_until(lambda: self.server.child_sizes(self.host.id) == ["480x360"], 2),
                        "the march does not follow the host's size")
        process.send_signal(signal.SIGTERM)
        self.assertEnds(process, 1.0, "after SIGTERM")

    def test_window_id_follows_a_resize_of_its_host_with_new_buffers(self):
        # A copy of the program next to a settings file asking for a colour background.
        folder = tempfile.mkdtemp(prefix="kelvadrin-module-")
        self.addCleanup(shutil.rmtree, folder, True)
        program = shutil.copy(PROGRAM, os.path.join(folder, "kelvadrin"))
        with open(os.path.join(folder, "Kelvadrin.ini"), "wb") as settings:
            settings.write(SETTINGS)
        process = self.server.start(program, "-window-id", str(self.host.id))
        self.assertMarchesInHost(process)
        self.assertEqual(self.host.tell("resize 480 360"), "resized")

        # The grown part shows the background at once: it is drawn in the new, larger buffer,
        # not left to the window's black or the host's grey.
        def grown_part():
            return self.server.screenshot().crop(HOST_LEFT + 400, HOST_TOP + 300, 80, 60).pixels
        self.assertTrue(wait_until(lambda: grown_part().count(BACKGROUND) > 0.9 * 80 * 60, 2),
                        "the grown part of the host is not drawn")
        # And the march goes on over the new size.
        whole = lambda: self.server.screenshot().crop(HOST_LEFT, HOST_TOP, 480, 360).pixels
        first = whole()
        self.assertTrue(wait_until(lambda: whole() != first, 2), "no march after the resize")
        self.assertRunning(process, "after the resize")
        process.send_signal(signal.SIGTERM)
        self.assertEnds(process, 1.0, "after SIGTERM")

    def test_root_draws_the_march_over_the_whole_screen(self):
        desktop = self.server.screenshot().pixels
        process = self.start_program("-root")
        self.assertTrue(wait_until(lambda: "Form1" in self.server.top_level_names(), 3),
                        "no window on the root")
        # The window maps before its first frame (slowly so under the sanitizers): wait for the
        # skeletons over the desktop copy, then for them to move.
        self.assertTrue(wait_until(lambda: self.server.screenshot().pixels != desktop, 5),
                        "nothing drawn over the desktop")
        first = self.server.screenshot().pixels
        self.assertTrue(wait_until(lambda: self.server.screenshot().pixels != first, 3), "no march")
        process.send_signal(signal.SIGTERM)
        self.assertEnds(process, 1.0, "after SIGTERM")

    def test_the_hosts_window_variable_stands_in_for_the_root(self):
        env = dict(self.server.env, XSCREENSAVER_WINDOW=hex(self.host.id))
        for arguments in ([], ["-root"]):
            with self.subTest(arguments=arguments):
                process = self.start_program(*arguments, env=env)
                self.assertMarchesInHost(process)
                self.assertNotIn("Form1", self.server.top_level_names(),
                                 "a full-screen display opened")
                process.send_signal(signal.SIGTERM)
                self.assertEnds(process, 1.0, "after SIGTERM")

    def test_a_window_named_with_root_beside_it_is_where_the_march_goes(self):
        # XScreenSaver's settings preview adds --window-id to the module's "-root" command.
        window = hex(self.host.id)
        for arguments in (["-root", "--window-id", window], ["--window-id", window],
                          ["--root", "-window-id", window]):
            with self.subTest(arguments=arguments):
                process = self.start_program(*arguments)
                self.assertMarchesInHost(process)
                self.assertNotIn("Form1", self.server.top_level_names(),
                                 "a full-screen display opened")
                process.send_signal(signal.SIGTERM)
                self.assertEnds(process, 1.0, "after SIGTERM")


if __name__ == "__main__":
    run()
