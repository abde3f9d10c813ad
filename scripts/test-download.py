#!/usr/bin/env python3
"""Checks the Windows download of a Windows build after its smoke tests under Wine passed: the
zip holds exactly the program those tests ran, its help page, the read-me and the licence.

    scripts/test-download.py WINDOWS_BUILD_DIR

Ends with "download: N passed, M failed"."""

import hashlib
import os
import re
import sys
import zipfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = sys.argv[1]
passed = failed = 0


def check(name, problem):
    global passed, failed
    if problem:
        print(f"FAIL {name}: {problem}")
        failed += 1
    else:
        print(f"PASS {name}")
        passed += 1


def read(path):
    with open(path, "rb") as file:
        return file.read()


def zip_problem(archive, stamp):
    if not os.path.exists(stamp):
        return "no Wine test run has passed on this build"
    with zipfile.ZipFile(archive) as z:
        names = sorted(z.namelist())
        if names != ["Kelvadrin.scr", "LICENSE.txt", "README.txt", "help.html"]:
            return f"holds {names}"
        program = hashlib.sha256(z.read("Kelvadrin.scr")).hexdigest()
        tested = read(stamp).decode().strip()
        if program != tested:
            return f"Kelvadrin.scr {program} is not the one the Wine tests ran ({tested})"
        if z.read("LICENSE.txt").replace(b"\r\n", b"\n") != read(os.path.join(root, "LICENSE")):
            return "LICENSE.txt is not the licence"
        if b"\r\n" not in z.read("README.txt"):
            return "README.txt has no Windows line ends"
        # The settings dialog's link opens this page beside the program.
        if z.read("help.html") != read(os.path.join(root, "docs", "help.html")):
            return "help.html is not docs/help.html"
    return None


version = re.search(rb'#define KELVADRIN_VERSION_TEXT "(.*)"',
                    read(os.path.join(build, "generated", "kelvadrin_version.h"))).group(1).decode()
archive = os.path.join(build, f"Kelvadrin-{version}-win64.zip")
if not os.path.isfile(archive):
    check(os.path.basename(archive), "missing")
else:
    check(os.path.basename(archive), None)
    check("the zip holds exactly the program the Wine tests ran, its help page, the read-me and "
          "the licence", zip_problem(archive, os.path.join(build, "wine-tested.sha256")))
print(f"download: {passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
