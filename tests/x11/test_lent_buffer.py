#!/usr/bin/env python3
"""A window drawn in the buffer it lends, as the full-screen display is: what is drawn there
reaches the screen exactly, whole or in part, after something covered it, and after the screen
was read into it. Large pictures travel through a smaller shared image a band of rows at a time,
so the cases are large and end in a part band."""

import sys
import unittest

from seam_probe import WithProbe
from x11_session import Helper, ServerTestCase, wait_until

PLACE = (10, 30, 1000, 700)  # taller than three bands, not a multiple of one


def pattern(seed, x, y):
    return ((((x * 7 + seed * 40) & 0xFF) << 16) | (((y * 3 + seed * 80) & 0xFF) << 8)
            | ((x + 2 * y + seed * 60) & 0xFF))


class LentBuffer(WithProbe, ServerTestCase):
    width, height = 1024, 768

    def ask(self, command):
        answer = self.probe.ask(command)
        self.assertNotIn("none", answer, command)
        return answer

    def shown(self, seed=1):
        """A window at PLACE showing the pattern of `seed` whole."""
        self.ask("lend 1 {} {} {} {}".format(*PLACE))
        self.ask("reveal 1")
        self.ask("fill 1 {} 0 0 {} {}".format(seed, PLACE[2], PLACE[3]))

    def assertWindowShows(self, expected, message="", area=PLACE):
        """The screen at `area` against expected(x, y) in its own coordinates, once it settles."""
        wrong = []

        def right():
            picture = self.server.screenshot(area)
            wrong[:] = [(x, y) for y in range(picture.height) for x in range(picture.width)
                        if picture.at(x, y) != expected(x, y)]
            return not wrong
        wait_until(right, 3)
        self.assertEqual(wrong[:5], [], f"{message}: {len(wrong)} pixels differ")

    def test_the_whole_picture_and_parts_of_it(self):
        self.shown(seed=1)
        self.assertWindowShows(lambda x, y: pattern(1, x, y), "whole")

        inside = lambda x, y, left, top, w, h: left <= x < left + w and top <= y < top + h
        large = (37, 45, 900, 600)  # wider and taller than a band, off the left edge
        small = (5, 5, 100, 100)  # put as it is, without the band
        self.ask("fill 1 2 {} {} {} {}".format(*large))
        self.ask("fill 1 3 {} {} {} {}".format(*small))
        self.assertWindowShows(
            lambda x, y: pattern(3, x, y) if inside(x, y, *small)
            else pattern(2, x, y) if inside(x, y, *large) else pattern(1, x, y), "parts")

    def test_what_was_covered_shows_again(self):
        self.shown(seed=4)
        cover = Helper(self.server, "host", "900", "600")  # a large part, exposed again
        try:
            self.assertNotEqual(self.server.screenshot((60, 60, 1, 1)).at(0, 0), pattern(4, 50, 30))
            self.assertEqual(cover.tell("destroy"), "destroyed")
        finally:
            cover.close()
        self.assertWindowShows(lambda x, y: pattern(4, x, y), "after the cover went")

    def test_a_window_grown_past_its_buffer_shows_the_buffer_again(self):
        self.ask("lend 1 0 0 600 400")
        self.ask("reveal 1")
        self.ask("fill 1 7 0 0 600 400")
        self.ask("grow 1 1024 768")
        cover = Helper(self.server, "host", "900", "600")  # reaches past the buffer's edges
        try:
            self.assertEqual(cover.tell("destroy"), "destroyed")
        finally:
            cover.close()
        self.assertWindowShows(lambda x, y: pattern(7, x, y), "the buffer's part",
                               area=(0, 0, 600, 400))
        self.assertEqual(self.probe.ask("fill 1 8 0 0 10 10"), "fill done", "the probe lives on")

    def test_the_screen_read_into_the_buffer_shows_as_it_was(self):
        self.shown(seed=5)
        # A second window at the same place reads what the first shows, then replaces it.
        self.ask("lend 2 {} {} {} {}".format(*PLACE))
        self.ask("capture 2")
        self.ask("drop 1")
        self.ask("reveal 2")
        self.assertWindowShows(lambda x, y: pattern(5, x, y), "read whole")

    def test_a_window_partly_off_the_screen_reads_what_the_screen_has(self):
        self.shown(seed=6)
        # Its left 100 columns are off the screen: black in the buffer, and not shown.
        self.ask("lend 2 -100 30 1000 700")
        self.ask("capture 2")
        self.ask("drop 1")
        self.ask("reveal 2")
        self.assertWindowShows(lambda x, y: pattern(6, x, y) if x < 890 else 0, "read in part")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + ["-v"])
