"""The settings dialog on the desktops people have: two monitors, a screen of twice the density,
the pointer leaving a button over the window's frame, another window over the dialog, the colour
palette.

Each case runs a copy of the program in a folder of its own, with a home of its own.
"""

import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time

from test_settings_dialog import (BORDER, BUTTONS, LABELS, MARKS, SCREEN, asset, gradient_row,
                                  inside, mark_middle, settings_bytes, start_dialog)
from x11_session import Helper, WindowManagerTestCase, run, wait_until

CLIENT = (453, 285)
# The frame's band of the 設定 button, 4 pixels in from its left edge at mid-height: the
# resting skin's rim and the lit one's.
RIM_NORMAL = 0xF4F4F0
RIM_LIT = 0xFBCA6A
CHOOSER = os.path.join(os.path.dirname(os.environ.get("KELVADRIN", "")), "kelvadrin-chooser")


class RequestCounter:
    """A proxy between one program and the X server that counts the requests it sends."""

    def __init__(self, server_display):
        self.target = f"/tmp/.X11-unix/X{server_display}"
        self.display = 100 + int(server_display)
        self.path = f"/tmp/.X11-unix/X{self.display}"
        if os.path.exists(self.path):
            os.unlink(self.path)
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(self.path)
        self.listener.listen(8)
        self.requests = 0
        self.lock = threading.Lock()
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.connect(self.target)
            threading.Thread(target=self.forward_requests, args=(client, server),
                             daemon=True).start()
            threading.Thread(target=self.forward, args=(server, client), daemon=True).start()

    @staticmethod
    def forward(source, sink):
        try:
            while data := source.recv(65536):
                sink.sendall(data)
        except OSError:
            pass

    def forward_requests(self, client, server):
        """Counts requests by their lengths: 4-byte units in bytes 2-3 of each, or, with the big
        requests extension, a 32-bit length after a zero."""
        buffer = b""
        setup_done = False
        try:
            while data := client.recv(65536):
                server.sendall(data)
                buffer += data
                while True:
                    if not setup_done:
                        if len(buffer) < 12:
                            break
                        name, auth = int.from_bytes(buffer[6:8], "little"), int.from_bytes(
                            buffer[8:10], "little")
                        size = 12 + (name + 3) // 4 * 4 + (auth + 3) // 4 * 4
                        if len(buffer) < size:
                            break
                        buffer, setup_done = buffer[size:], True
                        continue
                    if len(buffer) < 4:
                        break
                    length = int.from_bytes(buffer[2:4], "little") * 4
                    if length == 0:
                        if len(buffer) < 8:
                            break
                        length = int.from_bytes(buffer[4:8], "little") * 4
                    if len(buffer) < length:
                        break
                    buffer = buffer[length:]
                    with self.lock:
                        self.requests += 1
        except OSError:
            pass

    def count(self):
        with self.lock:
            return self.requests

    def close(self):
        self.listener.close()
        os.unlink(self.path)


class DialogOnDesktops(WindowManagerTestCase):
    width, height = SCREEN

    def setUp(self):
        super().setUp()
        self.folder = tempfile.mkdtemp(prefix="kelvadrin-desktops-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.program = shutil.copy(os.environ["KELVADRIN"], os.path.join(self.folder, "kelvadrin"))
        shutil.copy(CHOOSER, self.folder)
        home = os.path.join(self.folder, "home")
        os.mkdir(home)
        self.env = dict(self.server.env, HOME=home)
        self.env.pop("XDG_CONFIG_HOME", None)
        self.settings = os.path.join(self.folder, "Kelvadrin.ini")
        self.server.xdotool("mousemove", "0", str(SCREEN[1] - 1))

    def open_dialog(self, env=None):
        return start_dialog(self, self.program, env or self.env)

    def painted(self, window, scale):
        left, top = self.client_geometry(window)[:2]
        return wait_until(lambda: self.server.screenshot(
            (left + (BORDER + 3) * scale, top + BORDER * scale, 1, 1)).pixels
            == [gradient_row(0, CLIENT[1] - 2 * BORDER)], 5)

    def click(self, window, point, scale=1, button=1):
        left, top = self.client_geometry(window)[:2]
        self.server.xdotool("mousemove", str(left + point[0] * scale + scale // 2),
                            str(top + point[1] * scale + scale // 2), "click", str(button))
        self.server.xdotool("mousemove", "0", str(SCREEN[1] - 1))

    def set_density(self, dpi):
        self.server.run("xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                        "RESOURCE_MANAGER", f"Xft.dpi:\t{dpi}\n")
        self.addCleanup(self.server.run, "xprop", "-root", "-remove", "RESOURCE_MANAGER")

    def test_at_192_dpi_the_dialog_is_twice_as_large_and_clicks_land(self):
        self.set_density(192)
        with open(self.settings, "wb") as file:
            file.write(settings_bytes(" 0", " 255", " 75", " 0", " 7", ""))
        process, window = self.open_dialog()
        self.assertTrue(self.painted(window, 2), "the dialog was never painted")
        left, right, top, bottom = self.frame_extents(window)
        outer = (CLIENT[0] * 2 + 12, CLIENT[1] * 2 + 50)
        corner = ((SCREEN[0] - outer[0]) // 2, (SCREEN[1] - outer[1]) // 3)
        self.assertEqual(self.client_geometry(window),
                         (corner[0] + left, corner[1] + top, 906, 570))
        x, y = self.client_geometry(window)[:2]
        picture = self.server.settled_screenshot((x, y, 906, 570))
        self.server.save_screenshot(os.path.join(self.folder, "scale-2.png"), (x, y, 906, 570))
        # The background's rows and the pictures grow by whole pixels.
        height = CLIENT[1] - 2 * BORDER
        column = [picture.at((BORDER + 4) * 2, BORDER * 2 + row) for row in range(height * 2)]
        self.assertEqual(column, [gradient_row(row // 2, height) for row in range(height * 2)])
        strip = asset("dialog/brushed-strip.png")
        panel_x, panel_y = inside("Pic_2", 0, 0)
        self.assertEqual(picture.crop(panel_x * 2 + 300, panel_y * 2, 40, 8).pixels,
                         [strip.at(150 + c // 2, r // 2) for r in range(8) for c in range(40)])
        selected = asset("dialog/option-selected.png")
        mark_x, mark_y = inside(*MARKS["Img_Back"][0])
        self.assertEqual(picture.crop(mark_x * 2, mark_y * 2, 26, 26).pixels,
                         [selected.at(c // 2, r // 2) for r in range(26) for c in range(26)])
        # Clicks land where the controls are drawn: the options, the arrow, then 設定.
        unselected = asset("dialog/option-unselected.png")
        for where, group, index in ((LABELS["色の指定"], "Img_Back", 1),
                                    (LABELS["音楽CD"], "Img_BGM", 1),
                                    (mark_middle("Img_BGM", 2), "Img_BGM", 2)):
            with self.subTest(where=where):
                self.click(window, where, 2)
                mark_x, mark_y = inside(*MARKS[group][index])
                self.assertTrue(wait_until(lambda: self.server.screenshot(
                    (x + mark_x * 2, y + mark_y * 2, 26, 26)).pixels
                    == [selected.at(c // 2, r // 2) for r in range(26) for c in range(26)], 3))
        mark_x, mark_y = inside(*MARKS["Img_Back"][0])
        self.assertEqual(self.server.screenshot((x + mark_x * 2, y + mark_y * 2, 26, 26)).pixels,
                         [unselected.at(c // 2, r // 2) for r in range(26) for c in range(26)])
        self.click(window, inside("Pic_3", 130, 13), 2)  # the upper arrow: 76
        time.sleep(0.3)
        self.click(window, BUTTONS["設定"], 2)
        self.assertEnds(process, 5, "after 設定")
        with open(self.settings, "rb") as file:
            self.assertEqual(file.read(), settings_bytes(" 1", " 255", " 76", " 2", " 7", ""))

    def test_on_two_monitors_the_dialog_opens_on_the_primary(self):
        # Two halves of the screen as RandR monitors, the primary ("*") on the right.
        for name, geometry in (("LEFT", "640/0x1024/0+0+0"), ("*RIGHT", "640/0x1024/0+640+0")):
            self.server.run("xrandr", "--setmonitor", name, geometry, "none")
            self.addCleanup(self.server.run, "xrandr", "--delmonitor", name.lstrip("*"))
        process, window = self.open_dialog()
        left, _, top, _ = self.frame_extents(window)
        corner = (640 + (640 - 459) // 2, (1024 - 310) // 3)
        self.assertEqual(self.client_geometry(window), (corner[0] + left, corner[1] + top, *CLIENT))
        self.assertTrue(self.painted(window, 1))
        self.click(window, BUTTONS["ｷｬﾝｾﾙ"])
        self.assertEnds(process, 5)

    def button_rim(self, window):
        x, y = self.client_geometry(window)[:2]
        left, top = BORDER + 236, BORDER + 236
        return self.server.screenshot((x + left + 3, y + top + 12, 1, 1)).pixels[0]

    def test_a_button_left_over_the_title_bar_goes_out_at_the_next_poll(self):
        process, window = self.open_dialog()
        self.assertTrue(self.painted(window, 1))
        x, y = self.client_geometry(window)[:2]
        _, _, top, _ = self.frame_extents(window)
        button = BUTTONS["設定"]
        self.server.xdotool("mousemove", str(x + button[0]), str(y + button[1]))
        self.assertTrue(wait_until(lambda: self.button_rim(window) == RIM_LIT, 3),
                        f"not lit: {self.button_rim(window):06X}")
        # Straight up onto the title bar: the dialog's own window hears nothing of it.
        self.server.xdotool("mousemove", str(x + button[0]), str(y - top // 2))
        self.assertTrue(wait_until(lambda: self.button_rim(window) == RIM_NORMAL, 0.4),
                        f"still lit: {self.button_rim(window):06X}")
        self.click(window, BUTTONS["ｷｬﾝｾﾙ"])
        self.assertEnds(process, 5)

    def test_a_covered_dialog_asks_the_server_little(self):
        display = self.server.env["DISPLAY"].lstrip(":")
        counter = RequestCounter(display)
        self.addCleanup(counter.close)
        process, window = self.open_dialog(dict(self.env, DISPLAY=f":{counter.display}"))
        self.assertTrue(self.painted(window, 1))
        x, y = self.client_geometry(window)[:2]
        cover = Helper(self.server, "host", "600", "400")
        self.addCleanup(cover.close)
        self.server.xdotool("windowmove", str(cover.id), str(x - 60), str(y - 40))
        self.assertTrue(wait_until(lambda: self.server.screenshot((x + 200, y + 100, 1, 1)).pixels
                                   == [0x909090], 3), "the cover never covered")
        # The pointer rests on the cover, over a button of the dialog below it.
        button = BUTTONS["設定"]
        self.server.xdotool("mousemove", str(x + button[0] - 150), str(y + button[1] - 150))
        time.sleep(0.5)
        before, start = counter.count(), time.monotonic()
        time.sleep(3)
        rate = (counter.count() - before) / (time.monotonic() - start)
        print(f"covered dialog: {rate:.1f} requests a second")
        # Four buttons ask ten times a second; one answer serves them all.
        self.assertLess(rate, 25, "the poll walks the window tree")
        cover.close()
        self.click(window, BUTTONS["ｷｬﾝｾﾙ"])
        self.assertEnds(process, 5)

    def test_the_colour_chooser_offers_48_basic_and_16_preset_colours(self):
        presets = [0x100000 * (i % 8) + 0x000808 * (i + 1) + 0x01 for i in range(16)]
        chooser = self.server.start(CHOOSER, "colour", "0", *(f"{c:06X}" for c in presets),
                                    stdout=subprocess.PIPE, text=True)
        self.programs.append(chooser)
        window = self.wait_for_window("色の設定")
        time.sleep(0.5)
        info = self.client_geometry(window)
        picture = self.server.settled_screenshot(info)
        self.server.save_screenshot(os.path.join(self.folder, "palette.png"), info)
        basic = [0xFF8080, 0xFFFF80, 0x80FF80, 0x00FF80, 0x80FFFF, 0x0080FF, 0xFF80C0, 0xFF80FF,
                 0xFF0000, 0xFFFF00, 0x80FF00, 0x00FF40, 0x00FFFF, 0x0080C0, 0x8080C0, 0xFF00FF,
                 0x804040, 0xFF8040, 0x00FF00, 0x008080, 0x004080, 0x8080FF, 0x800040, 0xFF0080,
                 0x800000, 0xFF8000, 0x008000, 0x008040, 0x0000FF, 0x0000A0, 0x800080, 0x8000FF,
                 0x400000, 0x804000, 0x004000, 0x004040, 0x000080, 0x000040, 0x400040, 0x400080,
                 0x000000, 0x808000, 0x808040, 0x808080, 0x408080, 0xC0C0C0, 0x404040, 0xFFFFFF]
        swatches = {}
        for index, pixel in enumerate(picture.pixels):
            swatches.setdefault(pixel, []).append(index)
        # A swatch is a block of its colour at least 20 pixels wide and 16 high.
        def swatch_of(colour):
            places = swatches.get(colour, [])
            rows = {}
            for place in places:
                rows.setdefault(place // picture.width, []).append(place % picture.width)
            full = [r for r, xs in rows.items() if len(xs) >= 20]
            return (min(rows[full[0]]) + 10, full[0] + 8) if len(full) >= 16 else None
        missing = [f"{c:06X}" for c in basic + presets if swatch_of(c) is None]
        self.assertEqual(missing, [], "colours not offered")
        # Nothing is chosen yet: OK does nothing.
        self.server.xdotool("windowactivate", "--sync", str(window))
        self.server.xdotool("key", "alt+o")
        time.sleep(0.3)
        self.assertIsNone(chooser.poll(), "OK took a colour nobody chose")
        red = swatch_of(0xFF0000)
        self.server.xdotool("mousemove", str(info[0] + red[0]), str(info[1] + red[1]), "click", "1")
        self.server.xdotool("key", "alt+o")
        output, _ = chooser.communicate(timeout=5)
        # The chooser first says it is shown, then gives the colour.
        self.assertEqual((chooser.returncode, output), (0, "shown\nFF0000"))


if __name__ == "__main__":
    run()
