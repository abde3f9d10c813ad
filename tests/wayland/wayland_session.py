"""A private headless sway for one test file, and the tools the tests look at it with.

sway runs with the headless backend and the pixman renderer, so no GPU or screen is needed.
It refuses to run as root: when the tests run as root, sway, the program and every tool get
the user "nobody", and the test re-runs itself first in a mount namespace of its own whose
/tmp/.X11-unix is fresh, so that XWayland can make its socket there whoever owns the real one.
Screenshots come from grim, keys from wtype. The programs come from the environment:
KELVADRIN, KELVADRIN_TEST_HELPER, KELVADRIN_DESKTOP_PROBE, KELVADRIN_STAND_IN_PORTAL;
KELVADRIN_SCREENSHOTS names a folder to keep the screenshots in.
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from x11_session import Picture, read_ppm, wait_until  # noqa: E402,F401

PROGRAM = os.environ.get("KELVADRIN", "")
HELPER = os.environ.get("KELVADRIN_TEST_HELPER", "")
DESKTOP_PROBE = os.environ.get("KELVADRIN_DESKTOP_PROBE", "")
STAND_IN_PORTAL = os.environ.get("KELVADRIN_STAND_IN_PORTAL", "")
SCREENSHOTS = os.environ.get("KELVADRIN_SCREENSHOTS", "")

NOBODY = 65534
AS_ROOT = os.geteuid() == 0

# The bands the desktop shows, left to right, as in the X11 tests.
BANDS = [0xC04020, 0x20C040, 0x2040C0, 0xC0C020, 0x20C0C0, 0xC020C0, 0x808080, 0xF0F0F0]


def enter_private_mounts():
    """As root: this test again, in a mount namespace with a /tmp/.X11-unix of its own."""
    if not AS_ROOT:
        return
    if os.environ.get("KELVADRIN_PRIVATE_MOUNTS") != "1":
        env = dict(os.environ, KELVADRIN_PRIVATE_MOUNTS="1")
        os.execvpe("unshare", ["unshare", "--mount", "--propagation", "private", sys.executable,
                               *sys.argv], env)
    os.makedirs("/tmp/.X11-unix", exist_ok=True)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "mode=1777", "kelvadrin-x11", "/tmp/.X11-unix"],
                   check=True)


def png_bytes(width, height, colour_at):
    """A PNG picture; colour_at(x, y) is 0xRRGGBB."""
    rows = []
    for y in range(height):
        row = bytearray(b"\x00")
        for x in range(width):
            row += struct.pack(">I", colour_at(x, y))[1:]
        rows.append(bytes(row))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


def band_at(x, width):
    return BANDS[x * len(BANDS) // width]


def is_bone(pixel):
    """The skeletons' light bone colours, which no band or test colour has."""
    red, green, blue = pixel >> 16, (pixel >> 8) & 0xFF, pixel & 0xFF
    return min(red, green, blue) >= 0xA0 and max(red, green, blue) - min(red, green, blue) <= 0x50


def skeleton_pixels(shot, background):
    """How many of every seventh pixel are a skeleton's bone over `background` (a colour, or a
    function of x and y); none while less than half the screen shows that background."""
    expected = background if callable(background) else (lambda x, y: background)
    bones = shown = 0
    for i in range(0, len(shot.pixels), 7):
        pixel = shot.pixels[i]
        if pixel == expected(i % shot.width, i // shot.width):
            shown += 1
        elif is_bone(pixel):
            bones += 1
    return bones if shown * 7 * 2 > len(shot.pixels) else 0


def program_with_settings(home, name, background_colour=None, march_interval=75):
    """A copy of the program in a folder of its own under `home`, beside a Kelvadrin.ini that
    asks for the desktop as background, or for a colour (0xBBGGRR, as the file keeps it)."""
    folder = os.path.join(home, name)
    os.makedirs(folder, exist_ok=True)
    program = shutil.copy(PROGRAM, os.path.join(folder, "kelvadrin"))
    kind = 0 if background_colour is None else 1
    text = ("[Section]\r\n"
            f"背景区分= {kind}\r\n"
            f"背景色= {background_colour or 0}\r\n"
            f"行進間隔= {march_interval}\r\n"
            "BGM区分= 0\r\n")
    with open(os.path.join(folder, "Kelvadrin.ini"), "wb") as ini:
        ini.write(text.encode("shift_jis"))
    give_to_user(folder)
    return program


def give_to_user(path):
    if not AS_ROOT:
        return
    for folder, folders, files in os.walk(path):
        os.chown(folder, NOBODY, NOBODY)
        for name in files:
            os.chown(os.path.join(folder, name), NOBODY, NOBODY)


class Sway:
    """A headless sway with its outputs; `outputs` holds (name, width, height, x, y, bg)."""

    def __init__(self, outputs, xwayland=False):
        self.home = tempfile.mkdtemp(prefix="kelvadrin-wayland-")
        os.chmod(self.home, 0o755)
        self.runtime = os.path.join(self.home, "run")
        os.makedirs(self.runtime, mode=0o700)
        lines = ["xwayland " + ("enable" if xwayland else "disable"),
                 "default_border none", "focus_follows_mouse no"]
        for name, width, height, x, y, background in outputs:
            lines.append(f"output {name} resolution {width}x{height} position {x} {y} "
                         f"bg {background}")
        config = os.path.join(self.home, "sway.config")
        with open(config, "w") as out:
            out.write("\n".join(lines) + "\n")
        give_to_user(self.home)
        self.base_env = {
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "WLR_BACKENDS": "headless",
            "WLR_RENDERER": "pixman",
            "WLR_LIBINPUT_NO_DEVICES": "1",
            "WLR_HEADLESS_OUTPUTS": "1",
        }
        self.log = open(os.path.join(self.home, "sway.log"), "wb")
        self.process = self.start_as_user(["sway", "-c", config], env=self.base_env,
                                          stdout=self.log, stderr=subprocess.STDOUT)
        self.env = dict(self.base_env)
        if not wait_until(self.ready, 20, step=0.05):
            self.stop()
            raise RuntimeError("sway did not start: " + self.sway_log())

    def ready(self):
        if self.process.poll() is not None:
            return False
        names = os.listdir(self.runtime)
        sockets = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
        ipc = [n for n in names if n.startswith("sway-ipc.")]
        if not sockets or not ipc:
            return False
        self.env["WAYLAND_DISPLAY"] = sockets[0]
        self.env["SWAYSOCK"] = os.path.join(self.runtime, ipc[0])
        return subprocess.run(["swaymsg", "-t", "get_outputs"], env=self.env, user=self.user(),
                              group=self.user(), extra_groups=self.groups(), capture_output=True,
                              timeout=10).returncode == 0

    @staticmethod
    def user():
        return NOBODY if AS_ROOT else None

    @staticmethod
    def groups():
        return [] if AS_ROOT else None

    def start_as_user(self, command, env=None, **options):
        return subprocess.Popen(command, env=env or self.env, user=self.user(), group=self.user(),
                                extra_groups=self.groups(), cwd=self.home, **options)

    def start(self, *command, env=None, **options):
        return self.start_as_user(list(command), env=env, **options)

    def run(self, *command, env=None, timeout=30):
        return subprocess.run(list(command), env=env or self.env, user=self.user(),
                              group=self.user(), extra_groups=self.groups(), cwd=self.home,
                              check=True, capture_output=True, text=True, timeout=timeout).stdout

    def own_copy(self, program):
        """The program, copied where the unprivileged user may run it: the build folder may be
        closed to others (a root user's home)."""
        folder = os.path.join(self.home, "bin")
        os.makedirs(folder, exist_ok=True)
        copy = shutil.copy(program, os.path.join(folder, os.path.basename(program)))
        give_to_user(folder)
        return copy

    def sway_log(self):
        self.log.flush()
        with open(os.path.join(self.home, "sway.log"), errors="replace") as log:
            return log.read()[-3000:]

    def swaymsg(self, *arguments):
        return self.run("swaymsg", *arguments)

    def x_display(self):
        """The DISPLAY sway gives its X clients (XWayland, started when first asked for)."""
        answer = os.path.join(self.home, "display")
        self.swaymsg("exec", f"echo $DISPLAY > {answer}.part && mv {answer}.part {answer}")
        wait_until(lambda: os.path.exists(answer), 10)
        with open(answer) as found:
            return found.read().strip()

    def keyboards(self):
        """How many keyboards the seat has."""
        inputs = json.loads(self.swaymsg("-t", "get_inputs", "-r"))
        return sum(1 for device in inputs if device.get("type") == "keyboard")

    def hold_a_keyboard(self):
        """A virtual keyboard that stays until its process is ended, as one plugged in."""
        before = self.keyboards()
        keyboard = self.start("wtype", "-s", "600000", "", stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        if not wait_until(lambda: self.keyboards() > before, 10):
            keyboard.kill()
            keyboard.wait()
            raise RuntimeError("the virtual keyboard did not come")
        return keyboard

    def unplug(self, keyboard):
        """Ends a keyboard held by hold_a_keyboard; the seat has one keyboard less after."""
        before = self.keyboards()
        keyboard.terminate()
        keyboard.wait(timeout=10)
        wait_until(lambda: self.keyboards() < before, 10)

    def key(self, name="Shift_L"):
        """One key pressed and released on the focused surface, from a keyboard of its own that
        comes for the key and goes after it, as one the user plugs in or wakes with that key."""
        self.run("wtype", "-P", name, "-p", name)

    def screenshot(self, output=None, keep_as=None, region=None):
        """The whole layout, one output, or a region (x, y, width, height) of the layout, as grim
        reads it (the pointer left out)."""
        path = os.path.join(self.home, "shot.ppm")
        where = ["-o", output] if output else []
        if region:
            where = ["-g", "{},{} {}x{}".format(*region)]
        self.run("grim", "-t", "ppm", *where, path)
        with open(path, "rb") as shot:
            picture = read_ppm(shot.read())
        if keep_as and SCREENSHOTS:
            os.makedirs(SCREENSHOTS, exist_ok=True)
            shutil.copy(path, os.path.join(SCREENSHOTS, keep_as + ".ppm"))
        return picture

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)


class SwayTestCase(unittest.TestCase):
    """One sway for all the cases of a test file."""

    outputs = [("HEADLESS-1", 1280, 720, 0, 0, "#305070 solid_color")]
    xwayland = False

    @classmethod
    def setUpClass(cls):
        for tool, path in (("KELVADRIN", PROGRAM),):
            if not path or not os.access(path, os.X_OK):
                raise RuntimeError(f"{tool} must name the program to test")
        # No keyboard is held: a key from one that comes with the key must end a run too.
        cls.sway = Sway(cls.outputs, cls.xwayland)

    @classmethod
    def tearDownClass(cls):
        cls.sway.stop()

    def setUp(self):
        self.programs = []

    def tearDown(self):
        for process in self.programs:
            if process.poll() is None:
                process.kill()
                process.wait()
            for stream in (process.stdout, process.stderr):
                stream.close()

    def start_program(self, *arguments, program=PROGRAM, env=None):
        process = self.sway.start(program, *arguments, env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True)
        self.programs.append(process)
        return process

    def assertEnds(self, process, within, message=""):
        try:
            status = process.wait(timeout=within)
        except subprocess.TimeoutExpired:
            self.fail(f"still running after {within} s {message}")
        if status != 0:
            self.fail(f"exit status {status} {message}: {process.stderr.read()}")

    def wait_for_bones(self, background, output=None, timeout=10, keep_as=None):
        """The first screenshot with a skeleton over `background` (a colour, or a function of
        x and y): our surface is on the screen."""
        found = []

        def bones():
            shot = self.sway.screenshot(output)
            if skeleton_pixels(shot, background) >= 20:
                found.append(shot)
                return True
            return False
        self.assertTrue(wait_until(bones, timeout, step=0.1),
                        f"no skeleton showed on {output or 'the outputs'}")
        if keep_as:
            self.sway.screenshot(output, keep_as=keep_as)
        return found[0]


def run():
    enter_private_mounts()
    unittest.main(verbosity=2)
