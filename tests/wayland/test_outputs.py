"""Every output covered: two side by side, the march crossing from one to the other, and an
output added during the run."""

import time

from wayland_session import (SwayTestCase, program_with_settings, run, skeleton_pixels,
                             wait_until)

SIZE = (480, 360)
GREEN = 0x00C000  # the colour background, the same either way round in the settings file


def share_of(shot, colour):
    sample = shot.pixels[::11]
    return sum(1 for p in sample if p == colour) / len(sample)


def has_bones(shot):
    return skeleton_pixels(shot, GREEN) >= 20


class Outputs(SwayTestCase):
    outputs = [("HEADLESS-1", *SIZE, 0, 0, "#204060 solid_color")]

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.sway.swaymsg("create_output")
        cls.sway.swaymsg("output", "HEADLESS-2", "resolution", "{}x{}".format(*SIZE), "position",
                         str(SIZE[0]), "0", "bg", "#602040", "solid_color")

    def covered(self, output):
        return share_of(self.sway.screenshot(output), GREEN) > 0.7

    def test_both_outputs_are_covered_and_the_march_crosses_between_them(self):
        program = program_with_settings(self.sway.home, "two", background_colour=GREEN)
        process = self.start_program("/s", program=program)
        for output in ("HEADLESS-1", "HEADLESS-2"):
            self.assertTrue(wait_until(lambda: self.covered(output), 5), f"{output} not covered")
        # The first march is level: it shows on one output first and reaches the other later.
        seen = []
        end = time.monotonic() + 40
        while time.monotonic() < end and len(set(seen)) < 2:
            for output in ("HEADLESS-1", "HEADLESS-2"):
                if has_bones(self.sway.screenshot(output)) and (not seen or seen[-1] != output):
                    seen.append(output)
            time.sleep(0.2)
        self.sway.screenshot(keep_as="wayland-two-outputs")
        self.assertEqual(len(set(seen)), 2, f"the skeletons showed only on {seen}")
        self.sway.key()
        self.assertEnds(process, 1.0, "after a key")

    # Named to run last: sway 1.7 cannot take an output away again, only disable it.
    def test_outputs_added_during_the_run_are_covered(self):
        program = program_with_settings(self.sway.home, "added", background_colour=GREEN)
        process = self.start_program("/s", program=program)
        self.assertTrue(wait_until(lambda: self.covered("HEADLESS-1"), 5))
        names = self.output_names()
        self.sway.swaymsg("create_output")
        added = [n for n in self.output_names() if n not in names][0]
        # Below the others: the march's picture grows to take it in.
        self.sway.swaymsg("output", added, "resolution", "{}x{}".format(*SIZE), "position", "0",
                          str(SIZE[1]))
        self.assertTrue(wait_until(lambda: self.covered(added), 5), f"{added} not covered")
        self.sway.screenshot(keep_as="wayland-added-output")
        self.sway.swaymsg("output", added, "disable")
        time.sleep(0.5)
        self.assertIsNone(process.poll(), "the run ended with its output")
        self.assertTrue(self.covered("HEADLESS-1"))
        self.sway.key()
        self.assertEnds(process, 1.0, "after a key")

    def output_names(self):
        import json
        return [o["name"] for o in json.loads(self.sway.swaymsg("-t", "get_outputs", "--raw"))]


if __name__ == "__main__":
    run()
