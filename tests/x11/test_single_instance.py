"""An open settings dialog refuses every start; a running display does not."""

import subprocess

from x11_session import HELPER, Helper, ServerTestCase, run, wait_until


class SingleInstance(ServerTestCase):
    def watch_maps(self):
        watcher = self.server.start(HELPER, "watch", stdout=subprocess.PIPE, text=True)
        self.assertEqual(watcher.stdout.readline().strip(), "watching")
        return watcher

    def test_an_open_settings_dialog_refuses_every_start(self):
        # Bare on the root with WM_NAME, or inside a window manager's frame with _NET_WM_NAME.
        for placing in ([], ["framed"]):
            dialog = Helper(self.server, "window", "<Kelvadrin>", *placing)
            host = Helper(self.server, "host", "152", "112")
            try:
                for arguments in (["/s"], [], ["/c"], ["/p", str(host.id)]):
                    with self.subTest(placing=placing, arguments=arguments):
                        watcher = self.watch_maps()
                        self.assertEnds(self.start_program(*arguments), 2.0)
                        watcher.terminate()
                        mapped = watcher.communicate(timeout=10)[0]
                        self.assertEqual(mapped, "", "the refused start mapped a window")
            finally:
                host.close()
                dialog.close()

    def test_a_dialog_still_starting_refuses_every_start(self):
        # It holds the dialog's claim, and shows no window yet.
        display = self.server.env["DISPLAY"].split(":")[-1].split(".")[0]
        claim = Helper(self.server, "own", f"KELVADRIN_SETTINGS_{display}")
        host = Helper(self.server, "host", "152", "112")
        try:
            for arguments in (["/s"], [], ["/c"], ["/p", str(host.id)]):
                with self.subTest(arguments=arguments):
                    watcher = self.watch_maps()
                    self.assertEnds(self.start_program(*arguments), 2.0)
                    watcher.terminate()
                    self.assertEqual(watcher.communicate(timeout=10)[0], "",
                                     "the refused start mapped a window")
        finally:
            host.close()
            claim.close()
        # Once the claim has gone, the display starts again.
        process = self.start_program("/s")
        self.wait_for_display()
        self.server.xdotool("key", "shift")
        self.assertEnds(process, 1.0)

    def test_a_similar_title_does_not_refuse(self):
        for title in ("<Kelvadrin> ", "<kelvadrin>", "Kelvadrin"):
            with self.subTest(title=title):
                other = Helper(self.server, "window", title, "framed")
                try:
                    process = self.start_program("/s")
                    self.wait_for_display()
                    self.server.xdotool("key", "shift")
                    self.assertEnds(process, 1.0)
                finally:
                    other.close()

    def test_a_start_while_a_display_runs_goes_ahead(self):
        first = self.start_program("/s")
        self.wait_for_display(1)
        second = self.start_program("/s")
        self.wait_for_display(2)
        self.assertRunning(first)
        self.assertRunning(second)
        # The first display holds the keyboard; the second, on top, hears the click.
        self.server.xdotool("key", "space")
        self.assertEnds(first, 1.0, "(the first display)")
        self.server.xdotool("click", "1")
        self.assertEnds(second, 1.0, "(the second display)")


if __name__ == "__main__":
    run()
