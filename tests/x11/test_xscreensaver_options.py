"""XScreenSaver's settings pane for kelvadrin: the module's XML keeps XScreenSaver's rules for
its controls, and every argument a control adds is taken by the program, with the settings it
stands for. The program runs from a folder of its own, beside a settings file the test writes,
and records one step: the frames show the background and the spacing the arguments chose."""

import os
import shutil
import struct
import subprocess
import tempfile
import unittest
import wave
import xml.etree.ElementTree as ElementTree

from x11_session import PROGRAM, read_image_file

XML = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "x11",
                   "kelvadrin.xml")

# The elements XScreenSaver's settings program knows, and the attributes each must carry.
REQUIRED = {
    "command": {"arg"},
    "boolean": {"id", "_label"},
    "number": {"id", "type", "arg", "_label", "low", "high", "default"},
    "select": {"id"},
    "option": {"id", "_label"},
    "string": {"id", "_label", "arg"},
    "file": {"id", "_label", "arg"},
    "hgroup": set(),
    "vgroup": set(),
    "_description": set(),
    "xscreensaver-text": set(),
    "xscreensaver-image": set(),
    "xscreensaver-updater": set(),
    "video": {"href"},
}
GROUP_LIMITS = {"hgroup": 4, "vgroup": 10}

SAVED_COLOUR = 0x20C040  # the settings file's background colour, as people write it
COLOUR = "1E3C78"        # what the test types into the colour field


def controls(element):
    """The controls in the order XScreenSaver adds their arguments, groups opened."""
    for child in element:
        if child.tag in GROUP_LIMITS:
            yield from controls(child)
        else:
            yield child


def write_settings(folder, back_kind, colour, interval):
    colour_value = ((colour & 0xFF) << 16) | (colour & 0xFF00) | (colour >> 16)
    text = ("[Section]\r\n"
            f"背景区分= {back_kind}\r\n"
            f"背景色= {colour_value}\r\n"
            f"行進間隔= {interval}\r\n"
            "BGM区分= 0\r\n"
            "BGMﾘﾋﾟｰﾄ= 0\r\n"
            "BGMﾌｧｲﾙ=\r\n")
    with open(os.path.join(folder, "Kelvadrin.ini"), "wb") as ini:
        ini.write(text.encode("shift_jis"))


def bone_runs(picture, background):
    """Left edges of the runs of columns holding anything but the background."""
    starts, in_run = [], False
    for x in range(picture.width):
        bone = any(picture.at(x, y) != background for y in range(picture.height))
        if bone and not in_run:
            starts.append(x)
        in_run = bone
    return starts


class XScreenSaverOptions(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = ElementTree.parse(XML).getroot()
        cls.work = tempfile.mkdtemp(prefix="kelvadrin-xscreensaver-options-")
        # The program reads its settings beside itself when that folder takes files.
        cls.program_folder = os.path.join(cls.work, "program")
        os.makedirs(cls.program_folder)
        cls.program = shutil.copy(PROGRAM, cls.program_folder)
        cls.music = os.path.join(cls.work, "tone.wav")
        with wave.open(cls.music, "wb") as tone:
            tone.setnchannels(1)
            tone.setsampwidth(2)
            tone.setframerate(8000)
            tone.writeframes(struct.pack("<800h", *([3000, -3000] * 400)))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def record(self, *arguments, steps=0, size="64x48"):
        folder = tempfile.mkdtemp(dir=self.work)
        done = subprocess.run([self.program, "--record", folder, "--steps", str(steps), "--size",
                               size, "--seed", "1", *arguments],
                              capture_output=True, text=True, timeout=120)
        return done, folder

    def test_the_xml_keeps_xscreensavers_rules(self):
        self.assertEqual(self.root.tag, "screensaver")
        self.assertEqual(self.root.get("name"), "kelvadrin")
        self.assertEqual([c.get("arg") for c in self.root.iter("command")], ["-root"])
        for element in self.root.iter():
            if element is self.root:
                continue
            with self.subTest(element.tag, id=element.get("id")):
                self.assertIn(element.tag, REQUIRED)
                self.assertLessEqual(REQUIRED[element.tag], set(element.keys()))
                if element.tag in GROUP_LIMITS:
                    self.assertLessEqual(len(element), GROUP_LIMITS[element.tag])
                if element.tag in ("number", "string", "file"):
                    self.assertIn("%", element.get("arg"))
                if element.tag == "number":
                    self.assertIn(element.get("type"), ("slider", "spinbutton"))
                    low, high, default = (int(element.get(n)) for n in ("low", "high", "default"))
                    self.assertTrue(low <= default <= high)
                if element.tag == "select":
                    sets = [o.get("arg-set") for o in element.iter("option")]
                    # One choice adds nothing: the saved setting holds.
                    self.assertEqual(sets.count(None), 1)
                    self.assertEqual(len({s.split()[0] for s in sets if s}), 1,
                                     "each choice sets the same switch")
        self.assertTrue(self.root.findtext("_description").strip())

    def choices(self):
        """Every argument list a control of the pane can add, with the control's name."""
        for control in controls(self.root):
            if control.tag == "select":
                for option in control.iter("option"):
                    if option.get("arg-set"):
                        yield option.get("_label"), option.get("arg-set").split()
            elif control.tag == "number":
                for value in (control.get("low"), control.get("high")):
                    yield control.get("_label"), control.get("arg").replace("%", value).split()
            elif control.tag in ("string", "file"):
                value = COLOUR if control.get("id") == "colour" else self.music
                yield control.get("_label"), [w.replace("%", value)
                                              for w in control.get("arg").split()]

    def test_every_argument_of_the_pane_is_taken(self):
        write_settings(self.program_folder, 1, SAVED_COLOUR, 75)
        taken = [name for name, _ in self.choices()]
        for name in ("The frozen desktop", "A colour", "Colour (RRGGBB)",
                     "Spacing of the marchers", "No music", "The audio CD", "An MP3 or WAV file",
                     "Music file", "CD track to repeat"):
            self.assertIn(name, taken)
        for name, arguments in self.choices():
            with self.subTest(name, arguments=arguments):
                done, folder = self.record(*arguments)
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                self.assertEqual(sorted(os.listdir(folder)), ["frame-0000.png"])

    def test_the_background_follows_the_arguments_over_the_saved_one(self):
        for saved_kind, arguments, expected in (
                (1, [], SAVED_COLOUR),
                (1, ["--colour", COLOUR], int(COLOUR, 16)),
                (0, ["--background", "colour"], SAVED_COLOUR),
                (0, ["--background", "colour", "--colour", "#" + COLOUR], int(COLOUR, 16)),
                (1, ["--background", "desktop"], None)):
            with self.subTest(saved_kind=saved_kind, arguments=arguments):
                write_settings(self.program_folder, saved_kind, SAVED_COLOUR, 75)
                done, folder = self.record(*arguments)
                self.assertEqual((done.returncode, done.stderr), (0, ""))
                corner = read_image_file(os.path.join(folder, "frame-0000.png")).at(0, 0)
                if expected is None:
                    # The recording's stand-in desktop, a gradient of neither colour.
                    self.assertNotIn(corner, (SAVED_COLOUR, int(COLOUR, 16)))
                else:
                    self.assertEqual(corner, expected)

    def test_the_spacing_follows_the_argument_and_nothing_is_saved(self):
        write_settings(self.program_folder, 1, SAVED_COLOUR, 75)
        with open(os.path.join(self.program_folder, "Kelvadrin.ini"), "rb") as ini:
            before = ini.read()
        # Four marchers, all on the screen after 76 steps of 8 pixels, one interval apart.
        done, folder = self.record("--spacing", "150", steps=76, size="640x200")
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        starts = bone_runs(read_image_file(os.path.join(folder, "frame-0076.png")), SAVED_COLOUR)
        self.assertEqual(len(starts), 4, starts)
        self.assertEqual({abs(b - a) for a, b in zip(starts, starts[1:])}, {150})
        with open(os.path.join(self.program_folder, "Kelvadrin.ini"), "rb") as ini:
            self.assertEqual(ini.read(), before)

    def test_a_value_the_pane_cannot_give_is_refused(self):
        for arguments, message in (
                (["--spacing", "151"], "--spacing needs a whole number from 50 to 150"),
                (["--colour", "blue"], "--colour needs a colour as RRGGBB, six hexadecimal "
                                       "digits (# before them or not)"),
                (["--music", "radio"], "--music needs none, cd or file")):
            with self.subTest(arguments=arguments):
                done, _ = self.record(*arguments)
                self.assertEqual((done.returncode, done.stderr),
                                 (2, f"kelvadrin: {message} (see --help)\n"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
