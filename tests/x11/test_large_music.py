"""Music files far larger than the memory they should take: a sparse 2 GB WAV and a 2 GB MP3
(one second of tone, then nothing). The march shows its first frame as soon as it does without
music, the program never holds the file in memory, and a key ends the run at once.

Sound goes to SDL's dummy driver, which plays in real time into nothing. How soon the window
maps and the run ends is printed as figures; only a start or an end held up by the music (more
than HELD seconds beyond the usual) fails the test.
"""

import os
import shutil
import subprocess
import tempfile
import time

from test_start_up_keys import MapWatcher
from x11_session import PROGRAM, ServerTestCase, run

HELD = 2.0
TWO_GB = 2 << 30
# Far below the file: what the music's libraries take beyond a run without music, and room.
MUSIC_MEMORY_MB = 200

KEYS = ("背景区分", "背景色", "行進間隔", "BGM区分", "BGMﾘﾋﾟｰﾄ", "BGMﾌｧｲﾙ")


def settings_bytes(*values):
    lines = ["[Section]"] + [f"{key}={value}" for key, value in zip(KEYS, values)]
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


def sparse_wav(path):
    """A header for 2 GB of 16-bit stereo at 44.1 kHz, and a hole where the samples are."""
    data = TWO_GB - 44
    header = (b"RIFF" + (data + 36).to_bytes(4, "little") + b"WAVEfmt " +
              (16).to_bytes(4, "little") + (1).to_bytes(2, "little") + (2).to_bytes(2, "little") +
              (44100).to_bytes(4, "little") + (44100 * 4).to_bytes(4, "little") +
              (4).to_bytes(2, "little") + (16).to_bytes(2, "little") + b"data" +
              data.to_bytes(4, "little"))
    with open(path, "wb") as file:
        file.write(header)
        file.truncate(TWO_GB)


def sparse_mp3(path):
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "2", path, "synth", "1", "sine", "440",
                    "vol", "0.5"], check=True)
    with open(path, "r+b") as file:
        file.truncate(TWO_GB)


def peak_memory_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) // 1024
    return 0


class LargeMusic(ServerTestCase):
    def setUp(self):
        super().setUp()
        self.server.paint_desktop("bands")
        self.folder = tempfile.mkdtemp(prefix="kelvadrin-music-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.program = shutil.copy(PROGRAM, os.path.join(self.folder, "kelvadrin"))
        shutil.copy(os.path.join(os.path.dirname(PROGRAM), "kelvadrin-audio.so"), self.folder)
        self.env = dict(self.server.env, HOME=self.folder, SDL_AUDIODRIVER="dummy")

    def run_with(self, music):
        """Starts /s with the music file (None: no music), presses a key once the window is up
        and gives the seconds to the map, the seconds from the key to the end, and the peak
        memory in MB."""
        kind, path = (" 2", music) if music else (" 0", "")
        with open(os.path.join(self.folder, "Kelvadrin.ini"), "wb") as file:
            file.write(settings_bytes(" 1", " 0", " 75", kind, " 0", path))
        watcher = MapWatcher(self.server)
        started = time.monotonic()
        process = self.server.start(self.program, "/s", env=self.env)
        self.programs.append(process)
        try:
            mapped = watcher.wait_for_map()
            self.assertIsNotNone(mapped, "the display never mapped")
            time.sleep(1.5)  # the music plays a while
            self.assertIsNone(process.poll(), "the run ended by itself")
            memory = peak_memory_mb(process.pid)
            self.server.xdotool("key", "shift")
            sent = time.monotonic()
            process.wait(timeout=30)
            ended = time.monotonic()
            self.assertEqual(process.returncode, 0)
            return mapped - started, ended - sent, memory
        finally:
            watcher.stop()
            # A run held up by its music still holds the keyboard: the next run must get it.
            if process.poll() is None:
                process.kill()
                process.wait()

    def test_a_two_gigabyte_wav_or_mp3_holds_up_neither_start_nor_end(self):
        usual_map, usual_end, usual_memory = self.run_with(None)
        print(f"no music: window up after {usual_map * 1000:.0f} ms, ended "
              f"{usual_end * 1000:.0f} ms after the key, {usual_memory} MB at most")
        for kind, make in (("wav", sparse_wav), ("mp3", sparse_mp3)):
            with self.subTest(kind=kind):
                music = os.path.join(self.folder, f"large music.{kind}")
                make(music)
                try:
                    mapped, end, memory = self.run_with(music)
                finally:
                    os.remove(music)
                print(f"2 GB {kind}: window up after {mapped * 1000:.0f} ms, ended "
                      f"{end * 1000:.0f} ms after the key, {memory} MB at most")
                self.assertLess(memory, usual_memory + MUSIC_MEMORY_MB,
                                "the file was read into memory")
                self.assertLess(mapped, usual_map + HELD, "the music held up the first frame")
                self.assertLess(end, usual_end + HELD, "the music held up the end")


if __name__ == "__main__":
    run()
