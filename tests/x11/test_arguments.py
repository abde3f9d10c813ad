"""The program's arguments as a user types them: a mistyped option is named, with or without a
display, and a folder or picture whose name holds blanks reaches --record whole."""

import os
import subprocess
import tempfile

from x11_session import PROGRAM, ServerTestCase, run

UNKNOWN = 'kelvadrin: unknown option "--hlep" (see --help)\n'


class Arguments(ServerTestCase):
    def run_program(self, *arguments, env):
        return subprocess.run([PROGRAM, *arguments], env=env, capture_output=True, text=True,
                              timeout=60)

    def test_a_mistyped_option_is_named_with_or_without_a_display(self):
        no_display = {k: v for k, v in os.environ.items()
                      if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        for name, env in (("display", self.server.env), ("no display", no_display)):
            for arguments, message in (
                    (["--hlep"], UNKNOWN),
                    (["--verbose", "--hlep"], UNKNOWN),
                    (["--record", "out", "--stpes", "3"],
                     'kelvadrin: unknown option "--stpes" (see --help)\n'),
                    (["--record", "out", "--steps", "many"],
                     "kelvadrin: --steps needs a whole number from 0 to 100000 (see --help)\n")):
                with self.subTest(name, arguments=arguments):
                    done = self.run_program(*arguments, env=env)
                    self.assertEqual((done.returncode, done.stderr, done.stdout),
                                     (2, message, ""))

    def test_an_unknown_mode_letter_ends_silently_with_or_without_a_display(self):
        no_display = {k: v for k, v in os.environ.items()
                      if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        for name, env in (("display", self.server.env), ("no display", no_display)):
            with self.subTest(name):
                done = self.run_program("/x", env=env)
                self.assertEqual((done.returncode, done.stderr, done.stdout), (0, "", ""))

    def test_a_folder_and_a_picture_with_blanks_reach_record_whole(self):
        with tempfile.TemporaryDirectory() as work:
            folder = os.path.join(work, "my frames 〜")
            picture = os.path.join(work, "my desktop ¥.png")
            subprocess.run(["convert", "-size", "64x48", "xc:#305070", picture], check=True)
            done = self.run_program("--record", folder, "--steps", "1", "--size", "64x48",
                                    "--seed", "1", "--desktop", picture, env=self.server.env)
            self.assertEqual((done.returncode, done.stderr), (0, ""))
            self.assertEqual(sorted(os.listdir(folder)), ["frame-0000.png", "frame-0001.png"])


if __name__ == "__main__":
    run()
