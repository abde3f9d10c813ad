"""The settings dialog when things around it go wrong: two dialogs started at the same moment,
and chooser helpers that hang, leave a child behind or answer late."""

import os
import signal
import stat
import time

from test_settings_dialog import BUTTONS, CLIENT, LBL_FNAME, TITLE, DialogTestCase, settings_bytes
from x11_session import run, wait_until


def process_gone(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return True
    # A zombie has ended; only its parent has not yet heard.
    with open(f"/proc/{pid}/stat") as status:
        return status.read().split(") ")[-1].startswith("Z")


def kill_recorded(path):
    """Kills the process whose id a stand-in wrote to that file, if it still runs."""
    try:
        with open(path) as file:
            os.kill(int(file.read()), signal.SIGKILL)
    except (OSError, ValueError):
        pass


def read_number(path):
    assert wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 5), path
    with open(path) as file:
        return int(file.read())


class DialogMishaps(DialogTestCase):
    def test_of_two_dialogs_started_together_one_opens(self):
        for attempt in range(20):
            with self.subTest(attempt=attempt):
                starts = [self.server.start(self.program, "/c", env=self.env) for _ in range(2)]
                self.programs += starts
                self.assertTrue(wait_until(lambda: any(p.poll() is not None for p in starts), 5),
                                "neither dialog was refused")
                refused, opened = sorted(starts, key=lambda p: p.poll() is None)
                self.assertEqual(refused.returncode, 0)
                window = self.wait_for_window(TITLE)
                self.assertRunning(opened, "(the dialog that opened)")
                self.assertEqual(self.server.visible_windows(TITLE), [window])
                # A dialog that dies leaves no claim behind: the next attempt opens one again.
                opened.kill()
                opened.wait()
                self.assertTrue(wait_until(lambda: not self.server.visible_windows(TITLE), 5))

    def stand_in_chooser(self, script):
        """Puts a shell script where the program looks for its chooser helper. It notes the
        moment it starts (`chooser_started`), which is when the program starts waiting on it."""
        helper = os.path.join(self.folder, "kelvadrin-chooser")
        with open(helper, "w") as file:
            file.write("#!/bin/sh\nread up rest < /proc/uptime; echo $up > \"$0.started\"\n" + script)
        os.chmod(helper, stat.S_IRWXU)
        return helper

    def seconds_since_the_chooser_started(self, helper):
        """On the clock /proc/uptime reads, which counts in whole hundredths: never less than
        the true time since the start."""
        assert wait_until(lambda: os.path.exists(helper + ".started"), 5), "no chooser started"
        with open(helper + ".started") as file:
            return time.clock_gettime(time.CLOCK_BOOTTIME) - float(file.read())

    def test_a_chooser_that_never_shows_a_window_is_ended_and_the_dialog_goes_on(self):
        # It even ignores the polite request to stop.
        helper = self.stand_in_chooser("trap '' TERM\necho $$ > \"$0.pid\"\nexec sleep 1000\n")
        dialog = self.open_dialog()
        name = dialog.picture(LBL_FNAME).pixels
        dialog.click(BUTTONS["Cmd_BGM"])
        self.addCleanup(kill_recorded, helper + ".pid")
        chooser = read_number(helper + ".pid")
        before = self.server.settled_screenshot((dialog.left, dialog.top, *CLIENT))
        # Meanwhile the dialog is drawn again where another window covered it.
        self.cover_and_uncover(dialog)
        self.assertTrue(wait_until(lambda: dialog.picture().pixels == before.pixels, 3),
                        "the dialog was not drawn again while the chooser hung")
        self.assertTrue(wait_until(lambda: process_gone(chooser), 15), "the chooser was kept")
        # The program's 10 s run from before the chooser's first line: the start of a process
        # is far below the half second of slack.
        waited = self.seconds_since_the_chooser_started(helper)
        self.assertTrue(9.5 <= waited <= 13, f"ended after {waited:.1f} s, not after 10 s")
        # Taken as cancelled: no file, and the dialog hears its close box again.
        self.assertEqual(dialog.picture(LBL_FNAME).pixels, name)
        x, y = self.close_box(dialog.window)
        self.server.xdotool("mousemove", str(x), str(y), "click", "1")
        self.assertEnds(dialog.process, 5, "after the close box")
        self.assertFalse(os.path.exists(self.settings))

    def choose_song_and_save(self, script, at_least):
        song = os.path.join(self.folder, "song.mp3")
        open(song, "w").close()
        helper = self.stand_in_chooser(script.replace("SONG", song))
        dialog = self.open_dialog()
        before = dialog.picture(LBL_FNAME).pixels
        dialog.click(BUTTONS["Cmd_BGM"])
        self.assertTrue(wait_until(lambda: dialog.picture(LBL_FNAME).pixels != before,
                                   at_least + 3), "the chosen file never showed")
        self.assertGreaterEqual(self.seconds_since_the_chooser_started(helper), at_least)
        self.close_with(dialog, "設定")
        self.assertEqual(self.saved(), settings_bytes(" 0", " 0", " 75", " 0", " 0", song))

    def test_a_chooser_that_leaves_a_child_holding_its_output_still_answers(self):
        child = os.path.join(self.folder, "child")
        self.addCleanup(kill_recorded, child)
        self.choose_song_and_save(f"sleep 1000 &\necho $! > '{child}'\n"
                                  "printf 'shown\\n%s' 'SONG'\nexit 0\n", 0)

    def test_a_chooser_that_answers_after_five_seconds_is_waited_for(self):
        self.choose_song_and_save("sleep 5\nprintf 'shown\\n%s' 'SONG'\nexit 0\n", 5)


if __name__ == "__main__":
    run()
