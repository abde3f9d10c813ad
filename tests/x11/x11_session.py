"""A private X server for one test file, and the tools the tests look at it with.

Xvfb is started with -displayfd (it picks a free display and tells us which), -noreset (what
the helper leaves on the root survives the other clients) and -fbdir (its framebuffer is a
file, the only view that includes the pointer, so a test can tell whether it is hidden).
The programs come from the environment: KELVADRIN, KELVADRIN_TEST_HELPER, KELVADRIN_ASSETS.
"""

import os
import re
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import unittest

PROGRAM = os.environ.get("KELVADRIN", "")
HELPER = os.environ.get("KELVADRIN_TEST_HELPER", "")
ASSETS = os.environ.get("KELVADRIN_ASSETS", "")

# The bands the helper paints with "desktop bands", left to right.
BANDS = [0xC04020, 0x20C040, 0x2040C0, 0xC0C020, 0x20C0C0, 0xC020C0, 0x808080, 0xF0F0F0]
PLAIN = 0x305070
HOST_GREY = 0x909090
# How much longer a program may take to end than its users would wait: 1 for the real build; the
# sanitizers' build, which checks every allocation and the leaks at exit, sets more.
TIME_FACTOR = float(os.environ.get("KELVADRIN_TIME_FACTOR", "1"))


class Picture:
    """Pixels as 0xRRGGBB, rows top to bottom."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def at(self, x, y):
        return self.pixels[y * self.width + x]

    def crop(self, x, y, width, height):
        rows = [self.pixels[(y + r) * self.width + x:(y + r) * self.width + x + width]
                for r in range(height)]
        return Picture(width, height, [p for row in rows for p in row])

    def share_matching(self, expected):
        """The share of pixels equal to expected(x, y)."""
        same = sum(1 for y in range(self.height) for x in range(self.width)
                   if self.at(x, y) == expected(x, y))
        return same / (self.width * self.height)


def band_at(x, width):
    return BANDS[x * 8 // width]


def read_ppm(data):
    """A binary PPM with 8-bit samples, as ImageMagick writes it with -depth 8."""
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    position += 1  # the one blank after the largest sample value
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit binary PPM picture")
    width, height = int(fields[1]), int(fields[2])
    body = data[position:position + width * height * 3]
    pixels = [(body[i] << 16) | (body[i + 1] << 8) | body[i + 2]
              for i in range(0, width * height * 3, 3)]
    return Picture(width, height, pixels)


def read_image_file(path):
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                         capture_output=True).stdout
    return read_ppm(ppm)


def wait_until(predicate, timeout, step=0.02):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(step)
    return predicate()


class XServer:
    def __init__(self, width=640, height=480):
        self.width, self.height = width, height
        self.folder = tempfile.mkdtemp(prefix="kelvadrin-x11-")
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset", "-fbdir", self.folder],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as answer:
            number = answer.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number)
        self.env.pop("XSCREENSAVER_WINDOW", None)
        # Run from a Wayland session, the full-screen run would take the compositor instead.
        self.env.pop("WAYLAND_DISPLAY", None)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        shutil.rmtree(self.folder, ignore_errors=True)

    def run(self, *command, **options):
        return subprocess.run(list(command), env=self.env, check=True, capture_output=True,
                              text=True, timeout=30, **options).stdout

    def start(self, *command, env=None, **options):
        return subprocess.Popen(list(command), env=env or self.env, **options)

    def paint_desktop(self, pattern):
        self.run(HELPER, "desktop", pattern)

    def screenshot(self, area=None):
        """The screen, or the part (x, y, width, height) of it."""
        crop = ["-crop", "{2}x{3}+{0}+{1}".format(*area), "+repage"] if area else []
        ppm = subprocess.run(["import", "-window", "root", *crop, "-depth", "8", "ppm:-"],
                             env=self.env, check=True, capture_output=True, timeout=30).stdout
        return read_ppm(ppm)

    def settled_screenshot(self, area=None, timeout=5):
        """The screen once it has stopped changing: two screenshots in a row the same."""
        last = self.screenshot(area)
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            time.sleep(0.1)
            now = self.screenshot(area)
            if now.pixels == last.pixels:
                return now
            last = now
        raise AssertionError("the screen kept changing")

    def save_screenshot(self, path, area=None):
        """The screen (or a part of it) as a picture file, for a person to look at."""
        crop = ["-crop", "{2}x{3}+{0}+{1}".format(*area), "+repage"] if area else []
        subprocess.run(["import", "-window", "root", *crop, path], env=self.env, check=True,
                       timeout=30)

    def framebuffer(self):
        """The screen as the server holds it, the pointer's shape included."""
        with open(os.path.join(self.folder, "Xvfb_screen0"), "rb") as dump:
            data = dump.read()
        header = struct.unpack(">25I", data[:100])
        start = header[0] + header[19] * 12
        bytes_per_line = header[12]
        pixels = []
        for y in range(self.height):
            row = data[start + y * bytes_per_line:start + y * bytes_per_line + self.width * 4]
            pixels.extend(v & 0xFFFFFF for v in struct.unpack(f"<{self.width}I", row))
        return Picture(self.width, self.height, pixels)

    def pointer_shows_at(self, x, y, tries=5):
        """Whether the pointer's shape is on screen around (x, y).

        Screenshots never include the pointer; the framebuffer does. Where the two agree the
        pointer is hidden. Something moving between the two reads makes them differ too, so
        a hidden pointer is only concluded from an agreement.
        """
        area = (max(x - 12, 0), max(y - 12, 0), 24, 24)
        for _ in range(tries):
            framebuffer = self.framebuffer().crop(*area)
            screenshot = self.screenshot().crop(*area)
            if framebuffer.pixels == screenshot.pixels:
                return False
        return True

    def top_level_names(self):
        """Names of the root's children."""
        tree = self.run("xwininfo", "-root", "-children")
        names = []
        for line in tree.splitlines():
            match = re.match(r'\s+0x[0-9a-f]+ "(.*)": ', line)
            if match:
                names.append(match.group(1))
        return names

    def child_sizes(self, window):
        """Sizes of a window's children, as "WIDTHxHEIGHT"."""
        tree = self.run("xwininfo", "-children", "-id", str(window))
        return re.findall(r'^\s+0x[0-9a-f]+ .*\s(\d+x\d+)\+', tree, re.MULTILINE)

    def visible_windows(self, name):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                               env=self.env, capture_output=True, text=True)
        return [int(line) for line in found.stdout.split()]

    def xdotool(self, *arguments):
        self.run("xdotool", *arguments)


class Helper:
    """A helper process that keeps a window until its standard input closes."""

    def __init__(self, server, *arguments):
        self.process = server.start(HELPER, *arguments, stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, text=True, bufsize=1)
        self.id = int(self.process.stdout.readline())

    def tell(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        return self.process.stdout.readline().strip()

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)
        self.process.stdout.close()


class ServerTestCase(unittest.TestCase):
    """One X server for all the cases of a test file; every case leaves it as it found it."""

    width, height = 640, 480

    @classmethod
    def setUpClass(cls):
        for tool, path in (("KELVADRIN", PROGRAM), ("KELVADRIN_TEST_HELPER", HELPER)):
            if not path or not os.access(path, os.X_OK):
                raise RuntimeError(f"{tool} must name the program to test")
        cls.server = XServer(cls.width, cls.height)
        # The choosers' recent files in a folder of the tests' own: the tester's list is left
        # alone and a file an earlier run chose is not offered. Readable by all, as the
        # programs under test may run as another user.
        cls.data_home = tempfile.mkdtemp(prefix="kelvadrin-data-")
        os.chmod(cls.data_home, 0o755)
        cls.server.env["XDG_DATA_HOME"] = cls.data_home

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.data_home, ignore_errors=True)

    def setUp(self):
        self.programs = []

    def tearDown(self):
        for process in self.programs:
            if process.poll() is None:
                process.kill()
                process.wait()

    def start_program(self, *arguments, env=None):
        process = self.server.start(PROGRAM, *arguments, env=env)
        self.programs.append(process)
        return process

    def assertEnds(self, process, within, message=""):
        within *= TIME_FACTOR
        try:
            status = process.wait(timeout=within)
        except subprocess.TimeoutExpired:
            self.fail(f"still running after {within} s {message}")
        # A negative status is death by a signal: a crash, or the X library's exit.
        self.assertEqual(status, 0, f"exit status {status} {message}")

    def assertRunning(self, process, message=""):
        self.assertIsNone(process.poll(), f"the program ended {message}")

    def wait_for_window(self, title, timeout=10):
        """The first visible window of that title, once one shows."""
        found = []

        def shown():
            found[:] = self.server.visible_windows(title)
            return bool(found)
        self.assertTrue(wait_until(shown, timeout), f"{title} never showed")
        return found[0]

    def wait_for_display(self, count=1):
        self.assertTrue(
            wait_until(lambda: len(self.server.visible_windows("Form1")) >= count, 5),
            "the display window never showed")


class WindowManagerTestCase(ServerTestCase):
    """The server with a small window manager, so that frames and close boxes are real."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.manager = cls.server.start("openbox", stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        # The manager names itself early in its start, but manages windows only once it has
        # published its client list, last of all: a window mapped before may stay unframed.
        if not wait_until(lambda: "_NET_CLIENT_LIST(" in cls.xprop("-root", "_NET_CLIENT_LIST"),
                          10):
            raise RuntimeError("the window manager did not start")

    @classmethod
    def tearDownClass(cls):
        cls.manager.terminate()
        cls.manager.wait(timeout=10)
        super().tearDownClass()

    @classmethod
    def xprop(cls, *arguments):
        return subprocess.run(["xprop", *arguments], env=cls.server.env, capture_output=True,
                              text=True, timeout=30).stdout

    def frame_extents(self, window):
        """The frame's left, right, top and bottom widths; None until the manager tells."""
        found = re.search(r"= (\d+), (\d+), (\d+), (\d+)",
                          self.xprop("-id", str(window), "_NET_FRAME_EXTENTS"))
        return tuple(int(n) for n in found.groups()) if found else None

    def client_geometry(self, window):
        """The client area's screen position and size: x, y, width, height."""
        info = self.server.run("xwininfo", "-id", str(window))
        number = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
        return (number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                number("Height"))

    def close_box(self, window):
        """The middle of the close box: the rightmost button of the frame's title bar."""
        x, y, width, _ = self.client_geometry(window)
        left, right, top, _ = self.frame_extents(window)
        return x + width + right - 1 - top // 2, y - top // 2


def run():
    unittest.main(verbosity=2)
