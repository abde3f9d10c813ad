"""A run in a host's window ends whenever the host says so, whatever the host did first.

kelvadrin --window-id W in a 400x300 window, the window made 30000x30000 for a while
and then 400x300 again. The march keeps a picture no larger than the screen (the run stays small
and answers at once), and then SIGTERM, SIGINT, SIGHUP or the window's destruction each end the
run, the first time.
"""

import signal
import time

from x11_session import HOST_GREY, HELPER, Helper, ServerTestCase, run, wait_until

HOST_LEFT, HOST_TOP = 40, 30
# Far more than a picture of the 640x480 screen and the program's own needs.
LARGEST_RESIDENT_KB = 400 * 1024


def resident_kb(process):
    with open(f"/proc/{process.pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class HostedEndings(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.server.paint_desktop("bands")
        self.server.run(HELPER, "wallpaper", "bands", "bands")

    def host_area(self):
        return self.server.screenshot().crop(HOST_LEFT, HOST_TOP, 400, 300)

    def test_a_huge_host_window_keeps_the_run_small_and_every_ending_ends_it(self):
        endings = [("SIGTERM", signal.SIGTERM), ("SIGINT", signal.SIGINT),
                   ("SIGHUP", signal.SIGHUP), ("the host's destruction", None)]
        for name, sent in endings:
            with self.subTest(ending=name):
                host = Helper(self.server, "host", "400", "300")
                self.addCleanup(host.close)
                process = self.start_program("-window-id", str(host.id))
                self.assertTrue(
                    wait_until(lambda: self.host_area().pixels.count(HOST_GREY) < 0.95 * 400 * 300, 5),
                    "nothing drawn in the host")
                self.assertEqual(host.tell("resize 30000 30000"), "resized")
                # The picture follows the host only as far as the screen goes.
                self.assertTrue(
                    wait_until(lambda: self.server.child_sizes(host.id) == ["640x480"], 3),
                    f"our window in the huge host: {self.server.child_sizes(host.id)}")
                time.sleep(1)
                self.assertLess(resident_kb(process), LARGEST_RESIDENT_KB, "resident in the huge host")
                self.assertEqual(host.tell("resize 400 300"), "resized")
                self.assertTrue(wait_until(lambda: self.server.child_sizes(host.id) == ["400x300"], 3),
                                "the march does not follow its host back")
                self.assertRunning(process)
                started = time.monotonic()
                if sent is None:
                    self.assertEqual(host.tell("destroy"), "destroyed")
                else:
                    process.send_signal(sent)
                self.assertEnds(process, 2.0, f"after {name}")
                self.assertLess(time.monotonic() - started, 10)


if __name__ == "__main__":
    run()
