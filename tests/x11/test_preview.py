"""The preview inside a host's window: the picture, the host's resizes, the end, bad ids."""

import os
import time

from x11_session import (ASSETS, HOST_GREY, Helper, ServerTestCase, read_image_file, run,
                         wait_until)

HOST_LEFT, HOST_TOP = 40, 30  # where the helper puts its windows


class Preview(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.server.paint_desktop("plain")

    def host_area(self, width, height):
        return self.server.screenshot().crop(HOST_LEFT, HOST_TOP, width, height)

    def test_shows_the_picture_follows_resizes_and_ends_with_its_host(self):
        host = Helper(self.server, "host", "152", "112")
        try:
            process = self.start_program("/p", str(host.id))
            expected = read_image_file(os.path.join(ASSETS, "preview.png"))
            self.assertTrue(wait_until(lambda: self.host_area(152, 112).pixels == expected.pixels,
                                       3), "the host does not show the preview picture")

            self.assertEqual(host.tell("resize 304 224"), "resized")

            def fills_the_host():
                area = self.host_area(304, 224)
                return HOST_GREY not in area.pixels and len(set(area.pixels)) > 8
            self.assertTrue(wait_until(fills_the_host, 3), "the picture does not fill the host")
            self.assertRunning(process)

            self.assertEqual(host.tell("destroy"), "destroyed")
            self.assertEnds(process, 1.0, "after the host went")
        finally:
            host.close()

    def test_a_hex_id_as_xwininfo_prints_it_finds_the_host(self):
        host = Helper(self.server, "host", "152", "112")
        try:
            process = self.start_program("/p", hex(host.id))
            expected = read_image_file(os.path.join(ASSETS, "preview.png"))
            self.assertTrue(wait_until(lambda: self.host_area(152, 112).pixels == expected.pixels,
                                       3), "a hex id shows no preview")
            self.assertEqual(host.tell("destroy"), "destroyed")
            self.assertEnds(process, 1.0, "after the host went")
        finally:
            host.close()

    def test_a_host_that_is_no_window_ends_the_program_at_once(self):
        gone = Helper(self.server, "host", "50", "50")
        gone.tell("destroy")
        gone.close()
        cases = {
            "no number": ["/p"],
            "handle 0": ["/p", "0"],
            "too large": ["/p", "99999999999"],
            "colon form": ["/p:0"],
            "destroyed window": ["/p", str(gone.id)],
            "never a window": ["/P", "12345"],
            "hex too large": ["/p", "0x100000000"],
            "hex junk": ["/p", "0xzz"],
        }
        for name, arguments in cases.items():
            with self.subTest(name):
                self.assertEnds(self.start_program(*arguments), 2.0, f"with {arguments}")


if __name__ == "__main__":
    run()
