"""What the settings dialog asks of the X11 port: its font, the pointer and the window under
it, and opening an address with xdg-open."""

import os
import stat
import subprocess
import tempfile

from seam_probe import Probe, WithProbe
from x11_session import Helper, ServerTestCase, run, wait_until

DIALOG = (100, 80, 453, 285)


class DialogSeam(WithProbe, ServerTestCase):
    width, height = 800, 600

    def open_dialog(self):
        return int(self.probe.ask("dialog {} {} {} {} <Kelvadrin>".format(*DIALOG)).split()[1])

    def test_the_dialogs_font_is_ipa_p_gothic_at_13_pixels(self):
        for family in ("ＭＳ_Ｐゴシック", "MS_PGothic", "ms_pgothic", "IPAPGothic"):
            with self.subTest(family=family):
                font = self.probe.fields(f"font {family} 9.75 設定")
                self.assertEqual(font["family"], "IPAPGothic")
                self.assertEqual(font["pixels"], "13")
                self.assertEqual(font["height"], "13")
                # Two full-width characters of a 13-pixel face: about 12 pixels of ink each.
                self.assertEqual(font["advance"], "26")
                self.assertTrue(20 <= int(font["ink"]) <= 26, font)

    def test_an_unknown_family_falls_back_to_a_face_that_draws(self):
        font = self.probe.fields("font No_Such_Family 9.75 設定")
        self.assertNotEqual(font["family"], "none")
        self.assertGreater(int(font["ink"]), 10)

    def test_characters_the_face_lacks_come_from_another_face(self):
        missing = self.probe.fields("font MS_PGothic 9.75 \U000F0000")  # no face has it
        for text in ("∰", "א"):  # in DejaVu Sans, which comes with fontconfig
            with self.subTest(text=text):
                borrowed = self.probe.fields(f"font MS_PGothic 9.75 {text}")
                self.assertEqual(borrowed["family"], "IPAPGothic")
                self.assertGreater(int(borrowed["coverage"]), 0)
                self.assertNotEqual(borrowed["coverage"], missing["coverage"],
                                    "drawn as the missing-glyph box")

    def test_underlined_text(self):
        underlined = self.probe.fields("font MS_PGothic 9.75 underline ABC")
        plain = self.probe.fields("font MS_PGothic 9.75 ABC")
        self.assertLess(int(plain["ink"]), int(plain["advance"]))
        self.assertEqual(int(underlined["ink"]), int(plain["advance"]),
                         "the underline runs from the pen's start to the next text's")
        self.assertEqual(underlined["advance"], plain["advance"])

    def test_the_pointer_position_in_screen_pixels(self):
        for x, y in ((123, 234), (0, 0), (799, 599)):
            with self.subTest(at=(x, y)):
                self.server.xdotool("mousemove", str(x), str(y))
                self.assertEqual(self.probe.ask("pointer"), f"pointer {x} {y}")

    def test_the_window_under_a_point_with_another_program_on_top(self):
        dialog = self.open_dialog()
        # The helper's window covers 40..240 x 30..130, over the dialog's top-left corner.
        for framed in ([], ["framed"]):
            with self.subTest(framed=bool(framed)):
                other = Helper(self.server, "window", "another program", *framed)
                try:
                    self.assertEqual(self.probe.ask("at 120 100"), f"at foreign {other.id}")
                    self.assertEqual(self.probe.ask("at 300 250"), f"at ours {dialog}")
                    self.assertEqual(self.probe.ask("at 700 500"), "at nothing 0")
                finally:
                    other.close()
                self.assertTrue(wait_until(
                    lambda: self.probe.ask("at 120 100") == f"at ours {dialog}", 2))

    def test_pointer_shapes_over_the_dialog(self):
        self.open_dialog()
        self.server.xdotool("mousemove", "300", "250")
        # Only the framebuffer shows the pointer itself.
        pointer = lambda: self.server.framebuffer().crop(288, 238, 24, 24).pixels
        looks = {}
        # Each shape differs from the one before, the first (busy) from any the pointer had.
        for shape in ("busy", "arrow", "hand"):
            before = pointer()
            self.assertEqual(self.probe.ask("shape " + shape), "shape " + shape)
            wait_until(lambda: pointer() != before, 2)
            looks[shape] = pointer()
        self.assertEqual(len({tuple(look) for look in looks.values()}), 3,
                         "the three shapes look alike")
        # The arrow stands still (a busy pointer may turn), so it is the one that must come back.
        self.probe.ask("shape arrow")
        self.assertTrue(wait_until(lambda: pointer() == looks["arrow"], 2),
                        "the arrow does not come back")

    def test_xdg_open_gets_the_address_as_one_argument_and_is_reaped(self):
        folder = tempfile.mkdtemp(prefix="kelvadrin-open-")
        record = os.path.join(folder, "argv")
        stand_in = os.path.join(folder, "xdg-open")
        with open(stand_in, "w") as script:
            script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$RECORD.part\"\n"
                         "mv \"$RECORD.part\" \"$RECORD\"\n")
        os.chmod(stand_in, stat.S_IRWXU)
        env = dict(self.server.env, PATH=folder + os.pathsep + os.environ["PATH"], RECORD=record)
        self.probe.close()
        self.probe = Probe(self.server, env=env)
        address = "http://example.invalid/a b;touch $HOME/x`id`&c=1"
        self.assertEqual(self.probe.ask("open " + address), "opened")
        self.assertTrue(wait_until(lambda: os.path.exists(record), 5), "xdg-open never ran")
        with open(record) as recorded:
            self.assertEqual(recorded.read().splitlines(), ["1", address])

        def zombies():
            states = subprocess.run(["ps", "--ppid", str(self.probe.process.pid), "-o", "stat="],
                                    capture_output=True, text=True).stdout.split()
            return [s for s in states if s.startswith("Z")]
        self.assertTrue(wait_until(lambda: not zombies(), 3), "xdg-open was left a zombie")

    def test_a_missing_xdg_open_is_silent(self):
        env = dict(self.server.env, PATH=tempfile.mkdtemp(prefix="kelvadrin-empty-"))
        self.probe.close()
        self.probe = Probe(self.server, env=env)
        self.assertEqual(self.probe.ask("open http://example.invalid/"), "opened")
        self.assertEqual(self.probe.ask("pointer")[:7], "pointer")


if __name__ == "__main__":
    run()
