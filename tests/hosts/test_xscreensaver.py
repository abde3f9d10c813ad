"""XScreenSaver runs kelvadrin as its only module: activation starts the march in its window,
over the desktop as it was before the screen went dark; deactivation, a key or the signal it
ends modules with ends it, promptly, and nothing of ours is left running or playing, with or
without a session bus. Its settings program shows the march in its preview."""

import os
import re
import signal
import subprocess
import time

from host_session import HostSession, XServer, run, wait_until, write_mp3, write_settings

LOG = "xscreensaver.log"
SETTINGS_LOG = "xscreensaver-settings.log"
NO_BUS_LOG = "xscreensaver-no-bus.log"

# Only our module, chosen for every activation; nothing else that would get in the way.
SETTINGS = """\
timeout: 0:30:00
cycle: 0:00:00
lock: False
mode: one
selected: 0
splash: False
fade: False
unfade: False
dpmsEnabled: False
grabDesktopImages: False
programs: "Kelvadrin" kelvadrin -root \\n\\
  "Kelvadrin, slow sound device" env SDL_DISKAUDIODELAY=30000 kelvadrin -root \\n
"""
# The second entry's sound device takes 30 s over each buffer, and as long to close.
SLOW_SOUND_DEVICE = 2
# XScreenSaver passes over the keys and clicks of the first seconds after it blanks (so the key
# that started it does not end it at once): 1.5 s was passed over and 2 s was not, here.
HOST_GRACE = 3.0


def press_after_the_hosts_grace(server, activated):
    """A key, once the host listens again: sent sooner, it is lost and the host stays blank."""
    time.sleep(max(0.0, activated + HOST_GRACE - time.monotonic()))
    server.xdotool("key", "space")



class XScreenSaverHost(HostSession):
    maxDiff = None  # a process left running is named in full

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        with open(os.path.join(cls.home, ".xscreensaver"), "w") as settings:
            settings.write(SETTINGS)
        cls.daemon = cls.start_host("xscreensaver", "-no-splash", "-verbose", log_name=LOG)
        # The daemon answers commands once it has settled on the screen.
        if not wait_until(lambda: cls.command_succeeds("-time"), 20, step=0.2):
            raise RuntimeError("xscreensaver did not start")

    @classmethod
    def command_succeeds(cls, *arguments):
        return subprocess.run(["xscreensaver-command", *arguments], env=cls.server.env,
                              capture_output=True, timeout=30).returncode == 0

    def activate(self, *command):
        command = command or ("-activate",)
        self.assertTrue(self.command_succeeds(*command), f"xscreensaver-command {command}")
        self.activated = time.monotonic()
        self.wait_for_program(LOG)
        # XScreenSaver names the window it made for the module.
        self.assertTrue(wait_until(lambda: self.given_window() is not None, 5, step=0.1),
                        "no window given to the module")

    def test_activate_shows_the_march_and_deactivate_ends_it(self):
        self.activate()
        self.assertMarchShows("xscreensaver-march")
        self.assertDesktopShows("xscreensaver-desktop", window_shown=True)
        self.assertSoundPlays()
        self.assertTrue(self.command_succeeds("-deactivate"), "xscreensaver-command -deactivate")
        self.assertNoProgramLeft(LOG)
        self.assertSilent()

    def test_the_settings_preview_shows_the_march_in_its_window(self):
        settings = self.start_host("xscreensaver-settings", log_name=SETTINGS_LOG)
        try:
            self.wait_for_program(SETTINGS_LOG)
            found = []
            self.assertTrue(wait_until(lambda: found.append(self.preview_in_place()) or found[-1],
                                       15, step=0.1), "no window of ours in the preview")
            x, y, width, height = found[-1]
            self.assertNotIn("Form1", self.server.top_level_names(), "a full-screen display opened")
            # The skeletons are full size, so the preview may show none of them for a while.
            moved = 0
            previous = self.server.screenshot().crop(x, y, width, height)
            deadline = time.monotonic() + 20
            while moved < 300 and time.monotonic() < deadline:
                time.sleep(0.3)
                screen = self.screenshot("xscreensaver-settings-preview")
                current = screen.crop(x, y, width, height)
                moved += sum(1 for a, b in zip(previous.pixels, current.pixels) if a != b)
                previous = current
            self.assertGreaterEqual(moved, 300, "no march in the preview")
        finally:
            settings.terminate()
            settings.wait(timeout=10)
        self.assertNoProgramLeft(SETTINGS_LOG)

    def session_processes(self):
        """Our user's processes started in this test's session (its home), by pid: whatever a
        host, the program or a bus started inherits the home, even once it leaves its parent."""
        found = {}
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                if os.stat(f"/proc/{entry}").st_uid != os.getuid():
                    continue
                if self.environment_of(int(entry)).get("HOME") != self.home:
                    continue
                with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                    found[int(entry)] = cmdline.read().replace(b"\0", b" ").decode(errors="replace")
            except OSError:
                continue
        return found

    def test_a_music_run_without_a_session_bus_leaves_nothing_running(self):
        # A session as an X session started without a bus has it: no bus, no hints that keep
        # desktop services away. Here the music's libraries once launched a bus (dbus-launch,
        # dbus-daemon), which started the desktop portals, at-spi and gvfsd, all left running.
        server = XServer(640, 480)
        self.addCleanup(server.stop)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "NO_AT_BRIDGE", "GIO_USE_VFS",
                     "GSETTINGS_BACKEND"):
            server.env.pop(name, None)
        log = open(os.path.join(self.home, NO_BUS_LOG), "wb")
        self.addCleanup(log.close)
        daemon = server.start("xscreensaver", "-no-splash", "-verbose", stdout=log,
                              stderr=subprocess.STDOUT)
        self.addCleanup(daemon.wait, 10)
        self.addCleanup(daemon.terminate)

        def command(*arguments):
            return subprocess.run(["xscreensaver-command", *arguments], env=server.env,
                                  capture_output=True, timeout=30).returncode == 0

        self.assertTrue(wait_until(lambda: command("-time"), 20, step=0.2),
                        "xscreensaver did not start")
        time.sleep(1)  # the host's own helpers settle
        before = self.session_processes()
        self.assertTrue(command("-activate"), "xscreensaver-command -activate")
        activated = time.monotonic()
        self.wait_for_program(NO_BUS_LOG)
        pid = self.running_programs()[0]
        self.assertNotIn("DBUS_SESSION_BUS_ADDRESS", self.environment_of(pid))
        self.assertSoundPlays()
        press_after_the_hosts_grace(server, activated)
        self.assertNoProgramLeft(NO_BUS_LOG)
        time.sleep(1)  # what a bus would start on its own comes late
        left = {pid: line for pid, line in self.session_processes().items()
                if pid not in before and not self.is_the_hosts(pid)}
        self.assertEqual(left, {}, "left running after the run")

    @staticmethod
    def is_the_hosts(pid):
        try:
            return os.path.basename(os.path.realpath(f"/proc/{pid}/exe")).startswith("xscreensaver")
        except OSError:
            return False

    def given_window(self):
        """The window given to the one running program: its --window-id, else the
        environment's. None while no program, or one that is being replaced, runs."""
        programs = self.running_programs()
        if len(programs) != 1:
            return None
        try:
            with open(f"/proc/{programs[0]}/cmdline", "rb") as cmdline:
                words = cmdline.read().decode(errors="replace").split("\0")
            if "--window-id" in words[:-1]:
                return words[words.index("--window-id") + 1]
            return self.environment_of(programs[0]).get("XSCREENSAVER_WINDOW")
        except OSError:
            return None

    def preview_in_place(self):
        """The preview's area once our window is its child, of its size, so that X keeps the
        march inside; None before. The settings program may restart the preview, in a window
        of its own, as it lays itself out: a window named a moment ago may be gone."""
        window = self.given_window()
        if window is None:
            return None
        try:
            area = self.window_area(window)
            ours = self.server.child_sizes(int(window, 0)) == [f"{area[2]}x{area[3]}"]
        except subprocess.CalledProcessError:
            return None
        return area if ours else None

    def window_area(self, window):
        info = self.server.run("xwininfo", "-id", window)
        field = {name: int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))
                 for name in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
        return (field["Absolute upper-left X"], field["Absolute upper-left Y"], field["Width"],
                field["Height"])

    def test_its_signal_ends_a_run_playing_an_mp3_within_a_second(self):
        mp3 = os.path.join(self.home, "tone.mp3")
        write_mp3(mp3)
        write_settings(self.settings_folder, mp3)
        self.addCleanup(write_settings, self.settings_folder, self.tone)
        if os.path.exists(self.sound):
            os.remove(self.sound)
        self.activate("-select", str(SLOW_SOUND_DEVICE))
        self.addCleanup(self.command_succeeds, "-deactivate")
        pid = self.running_programs()[0]
        self.assertTrue(wait_until(lambda: self.sound_bytes() > 0, 10, step=0.05),
                        "the MP3 does not play")
        # As XScreenSaver ends its modules, while the device is deep in its 30 s.
        os.kill(pid, signal.SIGTERM)
        signalled = time.monotonic()
        wait_until(lambda: pid not in self.running_programs(), 5, step=0.01)
        gone_after = time.monotonic() - signalled
        self.assertLess(gone_after, 1.0, f"still running {gone_after:.2f} s after SIGTERM")

    def test_a_key_ends_the_run(self):
        self.activate()
        self.assertMarchShows("xscreensaver-before-key")
        press_after_the_hosts_grace(self.server, self.activated)
        self.assertNoProgramLeft(LOG)
        self.assertSilent()


if __name__ == "__main__":
    run()
