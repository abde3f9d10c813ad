"""The seam probe (x11_seam_probe.cpp) as a test talks to it: a command a line, one answer each,
what its dialog hears collected on the way."""

import os
import subprocess

PROBE = os.environ.get("KELVADRIN_SEAM_PROBE", "")


class Probe:
    def __init__(self, server, env=None):
        if not PROBE or not os.access(PROBE, os.X_OK):
            raise RuntimeError("KELVADRIN_SEAM_PROBE must name the seam probe")
        self.process = server.start(PROBE, env=env or server.env, stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, text=True, bufsize=1)
        self.events = []
        assert self.process.stdout.readline().strip() == "ready"

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def ask(self, command):
        self.send(command)
        return self.next_answer()

    def next_answer(self):
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the probe ended")
            line = line.rstrip("\n")
            if line.startswith("event "):
                self.events.append(line[len("event "):])
            else:
                return line

    def fields(self, command):
        """An answer of name=value words, as a dictionary."""
        return dict(word.split("=", 1) for word in self.ask(command).split()[1:])

    def poll_events(self):
        """Events that arrived since the last answer (a no-op command flushes them)."""
        self.ask("pointer")
        return self.events

    def close(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.write("quit\n")
                self.process.stdin.flush()
                self.process.wait(timeout=10)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()
        for stream in (self.process.stdin, self.process.stdout):
            try:
                stream.close()
            except BrokenPipeError:
                pass


class WithProbe:
    """Mixed into a server test case: a probe started before each case and closed after it."""

    def setUp(self):
        super().setUp()
        self.probe = Probe(self.server)

    def tearDown(self):
        self.probe.close()
        super().tearDown()
