"""Which port a start takes: Wayland's layer shell for the full-screen run when the session
offers it, X11 otherwise or when asked for; an open settings dialog on XWayland refuses a start
either way."""

import re
import subprocess
import time

from wayland_session import HELPER, SwayTestCase, program_with_settings, run, wait_until

GREEN = 0x00C000


class Choice(SwayTestCase):
    xwayland = True

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.x_env = dict(cls.sway.env, DISPLAY=cls.sway.x_display())
        cls.x_only = dict(cls.x_env)
        del cls.x_only["WAYLAND_DISPLAY"]

    def chosen(self, *arguments, env=None):
        text = self.sway.run(self.program(), "--help", "--verbose", *arguments, env=env)
        return re.search(r"The full-screen run here: (.*)", text).group(1)

    def program(self):
        return program_with_settings(self.sway.home, "green", background_colour=GREEN)

    def x_windows(self, title):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                               env=self.x_env, capture_output=True, text=True,
                               user=self.sway.user(), group=self.sway.user(),
                               extra_groups=self.sway.groups())
        return found.stdout.split()

    def test_help_says_which_port_and_why(self):
        self.assertRegex(self.chosen(), r"^wayland: wayland-\d+ offers the layer shell$")
        self.assertRegex(self.chosen("--backend", "x11", env=self.x_env),
                         r"^x11: the X display :\d+ \(asked for with --backend\)$")
        self.assertRegex(self.chosen(env=self.x_only),
                         r"^wayland: WAYLAND_DISPLAY is not set; x11: the X display :\d+$")
        forced = self.sway.start(self.program(), "--backend", "wayland", "/s", env=self.x_only,
                                 stderr=subprocess.PIPE, text=True)
        self.assertEqual(forced.wait(timeout=10), 1)
        with forced.stderr:
            self.assertIn("WAYLAND_DISPLAY is not set", forced.stderr.read())

    def test_the_x11_port_runs_under_xwayland_when_asked_or_without_wayland(self):
        for env, arguments in ((self.x_env, ["--backend", "x11", "/s"]), (self.x_only, ["/s"])):
            with self.subTest(arguments=arguments, wayland="WAYLAND_DISPLAY" in env):
                process = self.start_program(*arguments, program=self.program(), env=env)
                self.assertTrue(wait_until(lambda: self.x_windows("Form1"), 10),
                                "no X11 display window")
                self.sway.run("xdotool", "key", "shift", env=self.x_env)
                self.assertEnds(process, 2.0, "after a key on XWayland")

    def test_an_open_settings_dialog_on_xwayland_refuses_a_wayland_start(self):
        helper = self.sway.own_copy(HELPER)
        dialog = self.sway.start(helper, "window", "<Kelvadrin>", env=self.x_env,
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            dialog.stdout.readline()
            started = time.monotonic()
            # As sway starts programs: both displays named.
            process = self.start_program("/s", program=self.program(), env=self.x_env)
            self.assertEnds(process, 5.0, "beside the settings dialog")
            print(f"  refused after {1000 * (time.monotonic() - started):.0f} ms")
            self.assertEqual(process.stderr.read(), "")
        finally:
            dialog.stdin.close()
            dialog.wait(timeout=10)
            dialog.stdout.close()
        # Without it the same start runs.
        process = self.start_program("/s", program=self.program(), env=self.x_env)
        self.wait_for_bones(GREEN)
        self.sway.key()
        self.assertEnds(process, 1.0, "after a key")


if __name__ == "__main__":
    run()
