"""Module mode: the march inside a window a screen-saver host gives, ended by SIGTERM."""

import signal
import time

from x11_session import HOST_GREY, Helper, ServerTestCase, run, wait_until

HOST_LEFT, HOST_TOP = 40, 30


class ModuleMode(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.server.paint_desktop("bands")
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
        first = self.host_area()
        time.sleep(0.5)
        self.assertNotEqual(first.pixels, self.host_area().pixels, "no march in the host")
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

    def test_root_draws_the_march_over_the_whole_screen(self):
        process = self.start_program("-root")
        self.assertTrue(wait_until(lambda: "Form1" in self.server.top_level_names(), 3),
                        "no window on the root")
        first = self.server.screenshot()
        time.sleep(0.5)
        self.assertNotEqual(first.pixels, self.server.screenshot().pixels, "no march")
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
