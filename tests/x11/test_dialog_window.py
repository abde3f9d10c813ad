"""A dialog window under a real window manager: its frame, size, icon, close box and keys."""

import os
import subprocess
import tempfile
import time

from seam_probe import WithProbe
from x11_session import WindowManagerTestCase, run, wait_until

LEFT, TOP, WIDTH, HEIGHT = 50, 40, 453, 285


class DialogWindow(WithProbe, WindowManagerTestCase):
    width, height = 800, 600

    def setUp(self):
        super().setUp()
        answer = self.probe.ask(f"dialog {LEFT} {TOP} {WIDTH} {HEIGHT} <Kelvadrin>")
        self.dialog = int(answer.split()[1])
        self.assertTrue(wait_until(lambda: self.frame_extents(self.dialog) is not None, 15),
                        "the window manager never framed the dialog")

    def geometry(self):
        return self.client_geometry(self.dialog)

    def test_the_client_area_is_exact_and_the_frame_starts_at_the_corner_asked(self):
        left, right, top, bottom = self.frame_extents(self.dialog)
        self.assertEqual(self.geometry(), (LEFT + left, TOP + top, WIDTH, HEIGHT))
        self.assertEqual(self.probe.ask(f"rect {self.dialog}"),
                         f"rect {LEFT} {TOP} {WIDTH + left + right} {HEIGHT + top + bottom}")

    def test_the_outer_rectangle_is_known_before_the_dialog_shows(self):
        self.probe.ask("close")
        answer = self.probe.ask(f"prepare {LEFT} {TOP} {WIDTH} {HEIGHT} <Kelvadrin>")
        self.dialog = int(answer.split()[1])
        self.assertTrue(wait_until(lambda: self.frame_extents(self.dialog) is not None, 15),
                        "the window manager never told the frame's size")
        left, right, top, bottom = self.frame_extents(self.dialog)
        outer = f"rect {LEFT} {TOP} {WIDTH + left + right} {HEIGHT + top + bottom}"
        self.assertEqual(self.probe.ask(f"rect {self.dialog}"), outer, "before it shows")
        self.assertEqual(self.probe.ask("show"), "shown")
        self.assertTrue(wait_until(lambda: "IsViewable" in self.server.run(
            "xwininfo", "-id", str(self.dialog)), 5))
        time.sleep(0.2)
        self.assertEqual(self.probe.ask(f"rect {self.dialog}"), outer, "once it shows")

    def test_the_dialog_and_its_frame_are_ours_wherever_the_manager_moves_them(self):
        left, _, top, _ = self.frame_extents(self.dialog)
        # Asked before and after the manager's frame moves: what was learnt of it still holds.
        for corner in ((LEFT, TOP), (300, 250)):
            with self.subTest(corner=corner):
                if corner != (LEFT, TOP):
                    self.server.xdotool("windowmove", str(self.dialog), *map(str, corner))
                    self.assertTrue(wait_until(lambda: self.client_geometry(self.dialog)[:2]
                                               == (corner[0] + left, corner[1] + top), 5))
                inside = (corner[0] + left + 100, corner[1] + top + 100)
                title_bar = (corner[0] + left + WIDTH // 2, corner[1] + top // 2)
                for x, y in (inside, title_bar):
                    self.assertEqual(self.probe.ask(f"at {x} {y}"), f"at ours {self.dialog}")
                self.assertEqual(self.probe.ask("at 790 590"), "at nothing 0")
                # The pointer's answer on the way stays true of the point asked next.
                self.server.xdotool("mousemove", *map(str, inside))
                self.assertEqual(self.probe.ask("pointer"), "pointer {} {}".format(*inside))
                self.assertEqual(self.probe.ask("at {} {}".format(*inside)),
                                 f"at ours {self.dialog}")
        self.assertEqual(self.probe.ask(f"at {LEFT + 10} {TOP + 10}"), "at nothing 0",
                         "the place the dialog left")

    def test_a_fixed_frame_with_title_icon_and_close_box(self):
        hints = self.xprop("-id", str(self.dialog), "WM_NORMAL_HINTS")
        self.assertIn(f"minimum size: {WIDTH} by {HEIGHT}", hints)
        self.assertIn(f"maximum size: {WIDTH} by {HEIGHT}", hints)
        self.assertIn('"<Kelvadrin>"', self.xprop("-id", str(self.dialog), "_NET_WM_NAME"))
        icon = self.xprop("-id", str(self.dialog), "-notype", "32c", "_NET_WM_ICON")
        self.assertTrue(icon.startswith("_NET_WM_ICON = 16, 16"), icon[:80])
        actions = self.xprop("-id", str(self.dialog), "_NET_WM_ALLOWED_ACTIONS")
        self.assertIn("_NET_WM_ACTION_CLOSE", actions)
        self.assertNotIn("_NET_WM_ACTION_RESIZE", actions)
        self.assertNotIn("_NET_WM_ACTION_MAXIMIZE", actions)

    def test_the_close_box_asks_and_the_window_stays_until_destroyed(self):
        x, y = self.close_box(self.dialog)
        self.server.xdotool("mousemove", str(x), str(y), "click", "1")
        self.assertTrue(wait_until(lambda: "close-requested" in self.probe.poll_events(), 3),
                        f"no close request from a click at {x}, {y}: {self.probe.events}")
        self.assertNotIn("destroyed", self.probe.events)
        self.assertIn("IsViewable", self.server.run("xwininfo", "-id", str(self.dialog)))
        self.assertEqual(self.probe.ask("close"), "closed")
        gone = subprocess.run(["xwininfo", "-id", str(self.dialog)], env=self.server.env,
                              capture_output=True)
        self.assertNotEqual(gone.returncode, 0, "the window outlived its destruction")

    def test_keys_typed_text_and_focus(self):
        self.probe.ask("focus")
        self.assertTrue(wait_until(lambda: "focus in" in self.probe.poll_events(), 3),
                        self.probe.events)
        self.server.xdotool("type", "--delay", "20", "aZ")
        self.server.xdotool("key", "Return", "BackSpace")
        expected = ["key-down 65 0", "char a", "key-up 65 0", "char Z", "key-down 13 0",
                    "key-down 8 0"]
        self.assertTrue(wait_until(
            lambda: all(e in self.probe.poll_events() for e in expected), 3), self.probe.events)
        typed = [e for e in self.probe.events if e.startswith("char")]
        self.assertEqual(typed, ["char a", "char Z"], "keys that type nothing are no text")

    def test_the_zoom_leaves_nothing_behind(self):
        before = self.server.settled_screenshot()  # the frame drawn, the picture presented
        self.assertEqual(self.probe.ask(f"zoom 700 550 0 0 {LEFT} {TOP} {WIDTH} {HEIGHT}"),
                         "zoomed")
        self.assertTrue(wait_until(lambda: self.server.screenshot().pixels == before.pixels, 3),
                        "the outline left traces on the screen")

    def test_the_file_chooser_is_modal_over_the_dialog_which_keeps_its_picture(self):
        folder = tempfile.mkdtemp(prefix="kelvadrin-music-")
        for name in ("song.mp3", "notes.txt"):
            open(os.path.join(folder, name), "w").close()
        dialog_area = (LEFT + self.frame_extents(self.dialog)[0],
                       TOP + self.frame_extents(self.dialog)[2], WIDTH, HEIGHT)
        before = self.server.settled_screenshot(dialog_area)
        self.probe.send("file")
        chooser = self.wait_for_window("ﾌｧｲﾙを開く")
        self.assertIn(f"window id # {hex(self.dialog)}",
                      self.xprop("-id", str(chooser), "WM_TRANSIENT_FOR"))
        # Dragged over the dialog and away again: the dialog draws what it uncovered.
        self.server.xdotool("windowmove", "--sync", str(chooser), str(LEFT + 20), str(TOP + 20))
        self.assertTrue(wait_until(
            lambda: self.server.screenshot().crop(*dialog_area).pixels != before.pixels, 3),
            "the chooser never covered the dialog")
        self.server.xdotool("windowmove", str(chooser), "500", "400")
        self.assertTrue(wait_until(
            lambda: self.server.screenshot().crop(*dialog_area).pixels == before.pixels, 3),
            "the dialog was not repainted while the chooser was open")
        # A click on the dialog meanwhile is no click for it: the chooser is modal.
        self.server.xdotool("mousemove", str(dialog_area[0] + 200), str(dialog_area[1] + 30),
                            "click", "1")
        self.server.xdotool("windowactivate", "--sync", str(chooser))
        # Typed into the location field, a folder at a time, as a person would.
        for typed in (folder + "/", "song.mp3"):
            self.server.xdotool("key", "ctrl+l")
            time.sleep(0.3)
            self.server.xdotool("type", "--delay", "40", typed)
            time.sleep(0.5)
            self.server.xdotool("key", "Return")
            time.sleep(0.5)
        self.assertEqual(self.probe.next_answer(), f"file {folder}/song.mp3")
        self.assertFalse([e for e in self.probe.events if e.startswith("mouse")], self.probe.events)

    def test_timers_tick_under_the_colour_chooser_and_a_cancel_answers_nothing(self):
        self.probe.send("colour")
        chooser = self.wait_for_window("色の設定")
        # The probe reads its commands on a timer, so it answers while the chooser is up.
        self.assertTrue(self.probe.ask("pointer").startswith("pointer "))
        self.server.xdotool("windowactivate", "--sync", str(chooser))
        self.server.xdotool("key", "Escape")
        self.assertEqual(self.probe.next_answer(), "colour none")

if __name__ == "__main__":
    run()
