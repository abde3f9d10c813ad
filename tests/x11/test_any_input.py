"""A key or a click from a second keyboard or mouse ends the run: a master pair of XInput 2
with a focus and a pointer of its own, which the grab of the core devices does not reach. (The
core devices' own keys and clicks, and those while the run starts, are test_full_screen's and
test_start_up_keys'.) 20 runs of each in a row, each ending within a second of its input."""

import time

from x11_session import HELPER, ServerTestCase, run

RUNS = 20
WITHIN = 1.0


class AnyInput(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.server.paint_desktop("bands")

    def one_run(self, input):
        process = self.start_program("/s")
        self.wait_for_display()
        self.server.run(HELPER, "second", input)
        sent = time.monotonic()
        self.assertEnds(process, WITHIN, f"after a {input} from a second device")
        return time.monotonic() - sent

    def test_input_from_a_second_device_ends_the_run(self):
        for input in ("key", "click"):
            with self.subTest(input=input):
                slowest = max(self.one_run(input) for _ in range(RUNS))
                print(f"a {input} from a second device: {RUNS}/{RUNS} ended, the slowest "
                      f"{1000 * slowest:.0f} ms after it")


if __name__ == "__main__":
    run()
