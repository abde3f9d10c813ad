"""MATE's screen saver with its theme set to ours: activation runs kelvadrin in its window
through XSCREENSAVER_WINDOW and the march shows over the desktop's wallpaper (MATE covers the
screen first and keeps no picture of it); deactivation ends it."""

import subprocess

from host_session import HostSession, run, wait_until

LOG = "mate-screensaver.log"
# The theme's name is the entry's file name in applications/screensavers/, prefixed.
THEME = "screensavers-kelvadrin"


class MateScreenSaverHost(HostSession):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        for key, value in (("mode", "single"), ("themes", f"['{THEME}']"),
                           ("lock-enabled", "false"), ("idle-activation-enabled", "false")):
            cls.server.run("gsettings", "set", "org.mate.screensaver", key, value)
        cls.daemon = cls.start_host("mate-screensaver", "--no-daemon", "--debug", log_name=LOG)
        if not wait_until(lambda: cls.command("--query").returncode == 0, 20, step=0.2):
            raise RuntimeError("mate-screensaver did not start")

    @classmethod
    def command(cls, *arguments):
        return subprocess.run(["mate-screensaver-command", *arguments], env=cls.server.env,
                              capture_output=True, text=True, timeout=30)

    def test_activate_runs_our_theme_in_its_window_and_deactivate_ends_it(self):
        self.assertEqual(self.command("--activate").returncode, 0)
        pid = self.wait_for_program(LOG)
        window = self.environment_of(pid).get("XSCREENSAVER_WINDOW", "")
        self.assertRegex(window, r"^(0x[0-9a-fA-F]+|\d+)$", "no window given through the environment")
        self.assertMarchShows("mate-screensaver-march")
        self.assertDesktopShows("mate-screensaver-desktop", window_shown=False)
        self.assertIn("is active", self.command("--query").stdout)
        self.assertEqual(self.command("--deactivate").returncode, 0)
        # MATE hands its themes a bare environment (no sound driver of our choosing), so
        # the end is checked by the process alone: nothing of ours is left to play.
        self.assertNoProgramLeft(LOG)


if __name__ == "__main__":
    run()
