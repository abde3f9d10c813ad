"""The settings dialog as a person meets it: `kelvadrin /c` under a real window manager, driven
with the pointer and the keyboard, judged by its pixels and by the settings file it leaves.

Every case runs a copy of the program in a folder of its own, beside its own settings file,
with a home of its own, so nothing of the user's is read or written.
"""

import math
import os
import shutil
import stat
import subprocess
import tempfile
import time

from x11_session import (ASSETS, HELPER, PROGRAM, Helper, WindowManagerTestCase, read_image_file,
                         run, wait_until)

TITLE = "<Kelvadrin>"
CLIENT = (453, 285)
# The outer size the dialog is placed by: on a 1280 x 1024 screen its corner is at 410, 238.
SCREEN = (1280, 1024)
CORNER = ((SCREEN[0] - 459) // 2, (SCREEN[1] - 310) // 3)

# Where things are in the client area. The background panel has a sunken border of two pixels
# and the places of what stands on it count from inside that border; the three option panels
# have none.
BORDER = 2
PANELS = {"Pic_1": (12, 12, 425, 117), "Pic_2": (12, 136, 212, 100), "Pic_3": (232, 136, 205, 49)}


def inside(panel, x, y):
    """A point of a panel (None: the background panel) in client pixels."""
    left, top = (0, 0) if panel is None else PANELS[panel][:2]
    return BORDER + left + x, BORDER + top + y


def middle_of(panel, x, y, width, height):
    return inside(panel, x + width // 2, y + height // 2)


MARKS = {"Img_Back": [("Pic_2", 40, 36), ("Pic_2", 40, 56)],
         "Img_BGM": [("Pic_1", 36, 56), ("Pic_1", 36, 36), ("Pic_1", 36, 76)]}


def mark_middle(group, index):
    panel, x, y = MARKS[group][index]
    return middle_of(panel, x, y, 13, 13)


LABELS = {"デスクトップ画面": middle_of("Pic_2", 56, 36, 89, 13),
          "色の指定": middle_of("Pic_2", 56, 56, 52, 13),
          "無し": middle_of("Pic_1", 52, 56, 23, 13),
          "音楽CD": middle_of("Pic_1", 52, 36, 43, 13),
          "MP3、WAV": middle_of("Pic_1", 52, 76, 60, 13)}
BUTTONS = {"設定": middle_of(None, 236, 236, 101, 25), "ｷｬﾝｾﾙ": middle_of(None, 340, 236, 97, 25),
           "Cmd_Color": middle_of("Pic_2", 120, 56, 33, 21),
           "Cmd_BGM": middle_of("Pic_1", 120, 72, 33, 21)}
UP_ARROW = inside("Pic_3", 120 + 10, 8 + 5)
DOWN_ARROW = inside("Pic_3", 120 + 10, 8 + 23)
LBL_KANKAKU = (*inside("Pic_3", 148, 16), 21, 13)
LBL_FNAME = (*inside("Pic_1", 160, 72), 249, 33)
BK_COLOR = (*inside("Pic_2", 160, 56), 37, 33)
LBL_URL = inside(None, 12 + 30, 244 + 6)

KEYS = ("背景区分", "背景色", "行進間隔", "BGM区分", "BGMﾘﾋﾟｰﾄ", "BGMﾌｧｲﾙ")


def settings_bytes(*values):
    """A settings file as the program writes it, the six keys in order."""
    lines = ["[Section]"] + [f"{key}={value}" for key, value in zip(KEYS, values)]
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


def number_form(number):
    return f" {number}" if number >= 0 else str(number)


def gradient_row(row, height):
    """The colour of a row of the dialog's background: dark blue at the ends, pale between."""
    value = round(abs(math.sin(row / (height / 3.142))) * 220)  # halves to even, as Python does
    return value << 16 | value << 8 | value + 30


def asset(name):
    return read_image_file(os.path.join(ASSETS, name))


def start_dialog(test, program, env):
    """Starts `program /c` for a window-manager test case; its process and its window, framed."""
    process = test.server.start(program, "/c", env=env)
    test.programs.append(process)
    found = []

    def shown():
        found[:] = test.server.visible_windows(TITLE)
        return len(found) == 1 and test.frame_extents(found[0]) is not None
    test.assertTrue(wait_until(shown, 10), "the dialog never showed")
    return process, found[0]


class Dialog:
    """One run of `kelvadrin /c` and its window."""

    def __init__(self, test, process, window):
        self.test, self.process, self.window = test, process, window
        self.left, self.top = test.client_geometry(window)[:2]

    def screen_point(self, point):
        return self.left + point[0], self.top + point[1]

    def click(self, point, button=1):
        x, y = self.screen_point(point)
        self.test.server.xdotool("mousemove", str(x), str(y), "click", str(button))
        self.test.server.xdotool("mousemove", "0", str(SCREEN[1] - 1))  # off the buttons again

    def picture(self, area=None):
        """The client area, or a part (x, y, width, height) of it."""
        x, y, width, height = area or (0, 0, *CLIENT)
        return self.test.server.screenshot((self.left + x, self.top + y, width, height))

    def mark(self, group, index):
        panel, x, y = MARKS[group][index]
        return self.picture((*inside(panel, x, y), 13, 13)).pixels

    def type(self, text):
        self.test.server.xdotool("windowactivate", "--sync", str(self.window))
        self.test.server.xdotool("type", "--delay", "30", text)


class DialogTestCase(WindowManagerTestCase):
    """A copy of the program in a folder of its own, its settings file and its dialog."""

    width, height = SCREEN

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.selected = asset("dialog/option-selected.png").pixels
        cls.unselected = asset("dialog/option-unselected.png").pixels
        cls.strip = asset("dialog/brushed-strip.png")

    def setUp(self):
        super().setUp()
        self.folder = tempfile.mkdtemp(prefix="kelvadrin-dialog-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.program = shutil.copy(PROGRAM, os.path.join(self.folder, "kelvadrin"))
        shutil.copy(os.path.join(os.path.dirname(PROGRAM), "kelvadrin-chooser"), self.folder)
        self.home = os.path.join(self.folder, "home")
        os.mkdir(self.home)
        self.env = dict(self.server.env, HOME=self.home)
        self.env.pop("XDG_CONFIG_HOME", None)
        self.settings = os.path.join(self.folder, "Kelvadrin.ini")
        self.server.xdotool("mousemove", "0", str(SCREEN[1] - 1))

    def write_settings(self, data):
        with open(self.settings, "wb") as file:
            file.write(data)

    def saved(self):
        with open(self.settings, "rb") as file:
            return file.read()

    def open_dialog(self, env=None):
        process, window = start_dialog(self, self.program, env or self.env)
        dialog = Dialog(self, process, window)
        # Painted: the background's top row is dark blue.
        self.assertTrue(wait_until(lambda: dialog.picture((BORDER + 3, BORDER, 1, 1)).pixels
                                   == [gradient_row(0, CLIENT[1] - 2 * BORDER)], 5),
                        "the dialog was never painted")
        return dialog

    def close_with(self, dialog, button):
        dialog.click(BUTTONS[button])
        self.assertEnds(dialog.process, 5, f"after {button}")

    def assertMarks(self, dialog, group, selected):
        looks = ["blank" if mark not in (self.selected, self.unselected) else
                 "selected" if mark == self.selected else "unselected"
                 for mark in (dialog.mark(group, i) for i in range(len(MARKS[group])))]
        self.assertEqual(looks, ["selected" if i == selected else "unselected"
                                 for i in range(len(MARKS[group]))], group)

    def cover_and_uncover(self, dialog):
        """Puts another program's window over most of the dialog, and takes it away again."""
        cover = Helper(self.server, "host", "600", "400")
        try:
            self.server.xdotool("windowmove", str(cover.id), str(dialog.left - 60),
                                str(dialog.top - 40))
            self.assertTrue(wait_until(lambda: dialog.picture((200, 100, 1, 1)).pixels
                                       == [0x909090], 3), "the cover never covered")
        finally:
            cover.close()

    def chooser(self, title):
        window = self.wait_for_window(title)
        self.server.xdotool("windowactivate", "--sync", str(window))
        time.sleep(0.5)  # GTK takes keys once its window is drawn
        return window



class SettingsDialog(DialogTestCase):
    def test_opens_at_its_place_with_gradient_texture_and_marks(self):
        dialog = self.open_dialog()
        left, right, top, bottom = self.frame_extents(dialog.window)
        self.assertEqual(self.client_geometry(dialog.window),
                         (CORNER[0] + left, CORNER[1] + top, *CLIENT),
                         f"the frame's outer corner is not at {CORNER}")
        picture = dialog.picture()
        height = CLIENT[1] - 2 * BORDER
        column = [picture.at(BORDER + 4, BORDER + row) for row in range(height)]
        self.assertEqual(column, [gradient_row(row, height) for row in range(height)])
        self.assertEqual(column[50], 117 << 16 | 117 << 8 | 147)  # the 281-pixel case
        for panel, (x, y, width, height) in PANELS.items():
            with self.subTest(panel=panel):
                # The right part of each panel's top rows holds no control: only the strip.
                area = (width - 80, 0, 70, 6)
                left, top = inside(panel, *area[:2])
                shown = picture.crop(left, top, *area[2:])
                self.assertEqual(shown.pixels,
                                 self.strip.crop(area[0], area[1], *area[2:]).pixels)
        self.assertMarks(dialog, "Img_Back", 0)
        self.assertMarks(dialog, "Img_BGM", 0)
        self.close_with(dialog, "ｷｬﾝｾﾙ")

    def test_option_clicks_move_the_marks_and_save_writes_them(self):
        self.write_settings(settings_bytes(" 0", " 255", " 75", " 0", " 7", ""))
        dialog = self.open_dialog()
        # Any button selects, on the label or on the mark.
        for where, button, group, index in ((LABELS["色の指定"], 3, "Img_Back", 1),
                                            (LABELS["音楽CD"], 1, "Img_BGM", 1),
                                            (mark_middle("Img_BGM", 2), 2, "Img_BGM", 2),
                                            (LABELS["無し"], 3, "Img_BGM", 0),
                                            (mark_middle("Img_BGM", 1), 1, "Img_BGM", 1)):
            with self.subTest(where=where, button=button):
                dialog.click(where, button)
                self.assertTrue(wait_until(lambda: dialog.mark(group, index) == self.selected, 2))
                self.assertMarks(dialog, group, index)
        self.assertMarks(dialog, "Img_Back", 1)
        self.close_with(dialog, "設定")
        self.assertEqual(self.saved(), settings_bytes(" 1", " 255", " 75", " 1", " 7", ""))

    def test_repeat_text_and_scroll_arrows(self):
        dialog = self.open_dialog()
        dialog.type("3.5")  # the repeat box holds the keyboard when the dialog opens
        looks = [dialog.picture(LBL_KANKAKU).pixels]
        # The upper arrow raises the interval.
        for arrow in (UP_ARROW, UP_ARROW, UP_ARROW, DOWN_ARROW):
            dialog.click(arrow)
            self.assertTrue(wait_until(lambda: dialog.picture(LBL_KANKAKU).pixels != looks[-1], 2),
                            f"the number did not change after {len(looks)} presses")
            looks.append(dialog.picture(LBL_KANKAKU).pixels)
        # 75, 76, 77, 78 look different; back at 77 it looks as it did.
        self.assertEqual(len({tuple(look) for look in looks[:4]}), 4)
        self.assertEqual(looks[4], looks[2])
        self.close_with(dialog, "設定")
        self.assertEqual(self.saved(), settings_bytes(" 0", " 0", " 77", " 0", " 4", ""))

    def test_cancel_and_the_close_box_write_nothing(self):
        # A file of the user's own making: comments, another section, bare line feeds.
        original = ("; mine\n[Other]\nkey=1\n[Section]\n背景区分=0\nBGMﾘﾋﾟｰﾄ=2\n"
                    .encode("cp932"))
        for closing in ("ｷｬﾝｾﾙ", "close box", "Alt+F4"):
            with self.subTest(closing=closing):
                self.write_settings(original)
                before = os.stat(self.settings).st_mtime_ns
                dialog = self.open_dialog()
                dialog.click(LABELS["色の指定"])
                dialog.click(UP_ARROW)
                dialog.type("12")
                if closing == "ｷｬﾝｾﾙ":
                    dialog.click(BUTTONS["ｷｬﾝｾﾙ"])
                elif closing == "close box":
                    x, y = self.close_box(dialog.window)
                    self.server.xdotool("mousemove", str(x), str(y), "click", "1")
                else:
                    self.server.xdotool("windowactivate", "--sync", str(dialog.window))
                    self.server.xdotool("key", "alt+F4")
                self.assertEnds(dialog.process, 5, f"after {closing}")
                self.assertEqual(self.saved(), original)
                self.assertEqual(os.stat(self.settings).st_mtime_ns, before)
                self.assertEqual(sorted(os.listdir(self.folder)),
                                 ["Kelvadrin.ini", "home", "kelvadrin", "kelvadrin-chooser"])
                self.assertEqual(os.listdir(self.home), [], "something written for the user")
                self.assertFalse(self.server.visible_windows(TITLE))

    def test_a_second_start_ends_at_once_while_the_dialog_is_open(self):
        dialog = self.open_dialog()
        host = Helper(self.server, "host", "152", "112")
        self.addCleanup(host.close)
        for arguments in (["/s"], ["/c"], ["/C"], ["/p", str(host.id)], []):
            with self.subTest(arguments=arguments):
                watcher = self.server.start(HELPER, "watch", stdout=subprocess.PIPE, text=True)
                self.assertEqual(watcher.stdout.readline().strip(), "watching")
                second = self.server.start(self.program, *arguments, env=self.env)
                self.programs.append(second)
                self.assertEnds(second, 2.0, f"(the second start {arguments})")
                watcher.terminate()
                self.assertEqual(watcher.communicate(timeout=10)[0], "",
                                 "the refused start mapped a window")
        self.assertRunning(dialog.process, "(the first dialog)")
        self.assertEqual(self.server.visible_windows(TITLE), [dialog.window])
        self.close_with(dialog, "ｷｬﾝｾﾙ")

    def test_a_music_file_typed_into_the_file_chooser_is_shown_and_saved(self):
        # Plain letters: xdotool types other characters through a remapped key, which a slow
        # chooser may read after the map has changed again.
        music = os.path.join(self.folder, "my music")
        os.mkdir(music)
        song = os.path.join(music, "march.mp3")
        for name in (song, os.path.join(music, "notes.txt")):
            open(name, "w").close()
        dialog = self.open_dialog()
        before = dialog.picture(LBL_FNAME).pixels
        dialog.click(BUTTONS["Cmd_BGM"])
        self.chooser("ﾌｧｲﾙを開く")
        # As a person would: the location field, the whole path, Enter.
        self.server.xdotool("key", "ctrl+l")
        time.sleep(0.3)
        self.server.xdotool("type", "--delay", "40", song)
        time.sleep(0.5)
        self.server.xdotool("key", "Return")
        self.assertTrue(wait_until(lambda: not self.server.visible_windows("ﾌｧｲﾙを開く"), 5),
                        "the chooser stayed")


        def name_shown():
            # Drawn again where the chooser was (the label's border is back), with a text in it.
            after = dialog.picture(LBL_FNAME).pixels
            return after[:LBL_FNAME[2]] == before[:LBL_FNAME[2]] and after != before
        self.assertTrue(wait_until(name_shown, 3), "the file's name did not show")
        self.assertTrue(wait_until(lambda: dialog.mark("Img_BGM", 0) == self.selected, 3))
        self.assertMarks(dialog, "Img_BGM", 0)  # choosing a file selects nothing
        self.close_with(dialog, "設定")
        self.assertEqual(self.saved(), settings_bytes(" 0", " 0", " 75", " 0", " 0", song))

    def test_the_colour_chooser_opens_and_escape_changes_nothing(self):
        self.write_settings(settings_bytes(" 1", " 16711680", " 75", " 0", " 0", ""))
        dialog = self.open_dialog()
        swatch = dialog.picture(BK_COLOR)
        self.assertEqual(swatch.at(18, 16), 0x0000FF, "blue is in the third byte")
        dialog.click(BUTTONS["Cmd_Color"])
        self.chooser("色の設定")
        self.server.xdotool("key", "Escape")
        self.assertTrue(wait_until(lambda: not self.server.visible_windows("色の設定"), 5),
                        "the chooser stayed")
        # What the chooser covered is drawn again, as it was.
        self.assertTrue(wait_until(lambda: dialog.picture(BK_COLOR).pixels == swatch.pixels, 3),
                        "the swatch changed")
        self.close_with(dialog, "設定")
        self.assertEqual(self.saved(), settings_bytes(" 1", " 16711680", " 75", " 0", " 0", ""))

    def test_the_address_goes_to_xdg_open_and_the_dialog_stays(self):
        tools = os.path.join(self.folder, "tools")
        os.mkdir(tools)
        record = os.path.join(self.folder, "opened")
        with open(os.path.join(tools, "xdg-open"), "w") as script:
            script.write(f"#!/bin/sh\nprintf '%s\\n' \"$@\" > '{record}.part'\n"
                         f"mv '{record}.part' '{record}'\n")
        os.chmod(os.path.join(tools, "xdg-open"), stat.S_IRWXU)
        env = dict(self.env, PATH=tools + os.pathsep + os.environ["PATH"])
        # The help page beside the program, as the build and the Windows download have it.
        help_page = os.path.join(self.folder, "help.html")
        shutil.copy(os.path.join(os.path.dirname(PROGRAM), "help.html"), help_page)
        dialog = self.open_dialog(env)
        dialog.click(LBL_URL)
        self.assertTrue(wait_until(lambda: os.path.exists(record), 5), "xdg-open never ran")
        with open(record) as opened:
            self.assertEqual(opened.read().splitlines(), ["file://" + help_page])
        time.sleep(0.3)
        self.assertRunning(dialog.process, "after the link")
        self.assertEqual(self.server.visible_windows(TITLE), [dialog.window])
        self.close_with(dialog, "ｷｬﾝｾﾙ")
        self.assertFalse(os.path.exists(self.settings), "a settings file was written")

    def test_covering_and_uncovering_keeps_the_picture(self):
        dialog = self.open_dialog()
        before = dialog.picture()
        self.cover_and_uncover(dialog)
        self.assertTrue(wait_until(lambda: dialog.picture().pixels == before.pixels, 3),
                        "the uncovered dialog differs")
        self.close_with(dialog, "ｷｬﾝｾﾙ")


if __name__ == "__main__":
    run()
