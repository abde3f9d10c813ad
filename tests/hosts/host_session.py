"""A private desktop session for the screen-saver host tests.

Each test file gets its own X server, home folder and settings, and runs the hosts as the user
who runs the test: XScreenSaver refuses to run its modules as root, so scripts/test-packages.sh
starts these tests as an unprivileged user. The program is the installed one by default
(KELVADRIN overrides it), found by the hosts the way a user's session finds it.

The desktop has a wallpaper of two colours, set the way desktop programs set one, and a window
of a third colour on it, so a test can tell the frozen desktop behind the march from black.

Sound goes to SDL's disk driver, so a test can tell whether music is playing by watching the
file grow. KELVADRIN_SCREENSHOTS names a folder to keep the screenshots in.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from x11_session import XServer, wait_until  # noqa: E402

PROGRAM = os.environ.get("KELVADRIN", "/usr/libexec/xscreensaver/kelvadrin")
SCREENSHOTS = os.environ.get("KELVADRIN_SCREENSHOTS", "")


BUS_CONFIG = """<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


# The desktop of every host test on its 640 x 480 screen: the wallpaper's left and right halves,
# and a window of its own colour over the left half.
WALLPAPER_LEFT, WALLPAPER_RIGHT = 0x2A8040, 0xE0C020
WINDOW_COLOUR = 0x1040FF
WINDOW_AREA = (60, 300, 200, 150)


def is_bone(pixel):
    """The skeletons' light bone colours; the hosts' windows are black."""
    red, green, blue = pixel >> 16, (pixel >> 8) & 0xFF, pixel & 0xFF
    return min(red, green, blue) >= 0x90 and red >= blue


def write_tone(path, seconds=2, rate=22050):
    with wave.open(path, "wb") as tone:
        tone.setnchannels(1)
        tone.setsampwidth(2)
        tone.setframerate(rate)
        period = rate // 440
        samples = [8000 if (i % period) < period // 2 else -8000 for i in range(seconds * rate)]
        tone.writeframes(struct.pack(f"<{len(samples)}h", *samples))


def write_mp3(path, seconds=4):
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", path, "synth", str(seconds), "sine",
                    "440"], check=True, capture_output=True, timeout=60)


def write_settings(folder, music_file):
    """Kelvadrin.ini asking for the desktop as the background and for a music file, so a run
    that goes on would be heard."""
    os.makedirs(folder, exist_ok=True)
    text = ("[Section]\r\n"
            "背景区分= 0\r\n"
            "行進間隔= 75\r\n"
            "BGM区分= 2\r\n"
            "BGMﾘﾋﾟｰﾄ= 1\r\n"
            f"BGMﾌｧｲﾙ={music_file}\r\n")
    with open(os.path.join(folder, "Kelvadrin.ini"), "wb") as ini:
        ini.write(text.encode("shift_jis"))


class HostSession(unittest.TestCase):
    """One X server, home folder and program settings for all the cases of a test file."""

    @classmethod
    def setUpClass(cls):
        if os.geteuid() == 0:
            raise RuntimeError("run the host tests as an unprivileged user")
        if not os.access(PROGRAM, os.X_OK):
            raise RuntimeError(f"no program at {PROGRAM}: install the package first")
        cls.program = os.path.realpath(PROGRAM)
        cls.home = tempfile.mkdtemp(prefix="kelvadrin-hosts-")
        cls.sound = os.path.join(cls.home, "sound.raw")
        env = {
            "HOME": cls.home,
            "XDG_CONFIG_HOME": os.path.join(cls.home, ".config"),
            "XDG_RUNTIME_DIR": os.path.join(cls.home, "run"),
            # Settings in a file of the session's own, no desktop services on the side.
            "GSETTINGS_BACKEND": "keyfile",
            "NO_AT_BRIDGE": "1",
            "GIO_USE_VFS": "local",
            "SDL_AUDIODRIVER": "disk",
            "SDL_DISKAUDIOFILE": cls.sound,
        }
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        os.environ.update(env)
        cls.tone = os.path.join(cls.home, "tone.wav")
        write_tone(cls.tone)
        cls.settings_folder = os.path.join(env["XDG_CONFIG_HOME"], "kelvadrin")
        write_settings(cls.settings_folder, cls.tone)
        cls.server = XServer(640, 480)
        cls.hosts, cls.logs = [], []
        cls.dress_desktop()
        # A session bus of our own: the hosts take commands over it, none is launched behind
        # our back, and it starts no desktop services.
        bus_config = os.path.join(cls.home, "bus.conf")
        with open(bus_config, "w") as config:
            config.write(BUS_CONFIG.format(folder=env["XDG_RUNTIME_DIR"]))
        bus = subprocess.Popen(["dbus-daemon", f"--config-file={bus_config}", "--nofork",
                                "--print-address=1"],
                               env=cls.server.env, stdout=subprocess.PIPE, text=True)
        cls.hosts.append(bus)
        cls.server.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        bus.stdout.close()

    @classmethod
    def dress_desktop(cls):
        """The wallpaper, set with a wallpaper program, and the window on it."""
        wallpaper = os.path.join(cls.home, "wallpaper.png")
        subprocess.run(["convert", "-size", "640x480", f"xc:#{WALLPAPER_LEFT:06x}", "-fill",
                        f"#{WALLPAPER_RIGHT:06x}", "-draw", "rectangle 320,0 639,479", wallpaper],
                       check=True, timeout=60)
        cls.server.run("hsetroot", "-fill", wallpaper)
        marker = os.path.join(cls.home, "window.png")
        subprocess.run(["convert", "-size", "{2}x{3}".format(*WINDOW_AREA),
                        f"xc:#{WINDOW_COLOUR:06x}", marker], check=True, timeout=60)
        x, y = WINDOW_AREA[:2]
        cls.hosts.append(cls.server.start("display", "-geometry", f"+{x}+{y}", "-title",
                                          "window", marker, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL))
        if not wait_until(lambda: cls.server.visible_windows("window"), 10, step=0.1):
            raise RuntimeError("the window on the desktop did not show")

    @classmethod
    def tearDownClass(cls):
        for host in reversed(cls.hosts):
            if host.poll() is None:
                host.terminate()
                try:
                    host.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    host.kill()
                    host.wait()
        for log in cls.logs:
            log.close()
        cls.server.stop()
        shutil.rmtree(cls.home, ignore_errors=True)

    @classmethod
    def start_host(cls, *command, log_name):
        log = open(os.path.join(cls.home, log_name), "wb")
        cls.logs.append(log)
        host = subprocess.Popen(list(command), env=cls.server.env, stdout=log,
                                stderr=subprocess.STDOUT)
        cls.hosts.append(host)
        return host

    def host_log(self, log_name):
        with open(os.path.join(self.home, log_name), errors="replace") as log:
            return log.read()[-3000:]

    def run_tool(self, *command):
        return self.server.run(*command)

    # What runs: our program, started by a host.

    def running_programs(self):
        """Pids of our user's processes running the program."""
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                if os.path.realpath(f"/proc/{entry}/exe") == self.program:
                    found.append(int(entry))
            except OSError:
                continue
        return found

    def environment_of(self, pid):
        with open(f"/proc/{pid}/environ", "rb") as environ:
            pairs = environ.read().split(b"\0")
        return dict(p.decode(errors="replace").split("=", 1) for p in pairs if b"=" in p)

    def wait_for_program(self, log_name):
        if not wait_until(lambda: len(self.running_programs()) == 1, 15, step=0.1):
            self.fail(f"the host started no kelvadrin:\n{self.host_log(log_name)}")
        return self.running_programs()[0]

    def assertNoProgramLeft(self, log_name, within=10):
        if not wait_until(lambda: not self.running_programs(), within, step=0.1):
            self.fail(f"kelvadrin still runs: {self.running_programs()}\n{self.host_log(log_name)}")

    # What shows and what is heard.

    def screenshot(self, name):
        picture = self.server.screenshot()
        if SCREENSHOTS:
            os.makedirs(SCREENSHOTS, exist_ok=True)
            subprocess.run(["import", "-window", "root", os.path.join(SCREENSHOTS, name + ".png")],
                           env=self.server.env, check=False, timeout=30)
        return picture

    def assertMarchShows(self, name):
        """Skeletons on the host's black window, and they move."""
        def bones():
            return sum(1 for p in self.server.screenshot().pixels if is_bone(p))
        self.assertTrue(wait_until(lambda: bones() > 2000, 10, step=0.2),
                        "no skeletons on the screen")
        first = self.screenshot(name)
        self.assertTrue(wait_until(lambda: self.server.screenshot().pixels != first.pixels, 3),
                        "the skeletons do not march")

    def assertDesktopShows(self, name, window_shown):
        """The desktop as it was, around the marchers: the wallpaper's halves, and the window
        where it was (or, when the host could not know of it, the wallpaper there). The best of
        a few screenshots, as the skeletons cover some of it at any time."""
        x, y, width, height = WINDOW_AREA
        window = (x + 10, y + 10, width - 20, height - 20)  # inside its border
        regions = [("the wallpaper's left half", (0, 0, 320, y - 10), WALLPAPER_LEFT),
                   ("the wallpaper's right half", (320, 0, 320, 480), WALLPAPER_RIGHT),
                   ("the window", window, WINDOW_COLOUR if window_shown else WALLPAPER_LEFT)]
        best = {label: 0.0 for label, _, _ in regions}
        black = 1.0
        for _ in range(10):
            picture = self.screenshot(name)
            for label, area, colour in regions:
                part = picture.crop(*area).pixels
                best[label] = max(best[label], part.count(colour) / len(part))
            black = min(black, picture.pixels.count(0) / len(picture.pixels))
            time.sleep(0.2)
        self.assertLess(black, 0.05, "the march runs over black")
        for label, share in best.items():
            self.assertGreater(share, 0.5, f"{label}: {share:.0%} of it shows")

    def sound_bytes(self):
        try:
            return os.path.getsize(self.sound)
        except OSError:
            return 0

    def assertSoundPlays(self):
        before = self.sound_bytes()
        self.assertTrue(wait_until(lambda: self.sound_bytes() > before + 10000, 5, step=0.1),
                        "no sound device open")
        with open(self.sound, "rb") as sound:
            sound.seek(-8192, os.SEEK_END)
            self.assertTrue(any(sound.read()), "the device plays silence, not the music")

    def assertSilent(self):
        before = self.sound_bytes()
        time.sleep(1)
        self.assertEqual(self.sound_bytes(), before, "sound goes on after the end")


def run():
    unittest.main(verbosity=2)
