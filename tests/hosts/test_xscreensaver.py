"""XScreenSaver runs kelvadrin as its only module: activation starts the march in its window,
deactivation or a key ends it, and nothing of ours is left running or playing."""

import os
import subprocess

from host_session import HostSession, run, wait_until

LOG = "xscreensaver.log"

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
programs: "Kelvadrin" kelvadrin -root \\n
"""


class XScreenSaverHost(HostSession):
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

    def activate(self):
        self.assertTrue(self.command_succeeds("-activate"), "xscreensaver-command -activate")
        pid = self.wait_for_program(LOG)
        # XScreenSaver names the window it made for the module.
        self.assertIn("XSCREENSAVER_WINDOW", self.environment_of(pid))
        return pid

    def test_activate_shows_the_march_and_deactivate_ends_it(self):
        self.activate()
        self.assertMarchShows("xscreensaver-march")
        self.assertSoundPlays()
        self.assertTrue(self.command_succeeds("-deactivate"), "xscreensaver-command -deactivate")
        self.assertNoProgramLeft(LOG)
        self.assertSilent()

    def test_settings_preview(self):
        settings = self.start_host("xscreensaver-settings", log_name="settings.log")
        try:
            pid = self.wait_for_program("settings.log")
            print(self.environment_of(pid).get("XSCREENSAVER_WINDOW"), open(f"/proc/{pid}/cmdline").read())
            import time; time.sleep(3)
            self.screenshot("xscreensaver-settings")
        finally:
            settings.terminate()
            settings.wait(timeout=10)
        self.assertNoProgramLeft("settings.log")

    def test_a_key_ends_the_run(self):
        self.activate()
        self.assertMarchShows("xscreensaver-before-key")
        self.server.xdotool("key", "space")
        self.assertNoProgramLeft(LOG)
        self.assertSilent()


if __name__ == "__main__":
    run()
