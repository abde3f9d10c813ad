#!/usr/bin/env python3
"""Every program the tests and scripts start comes from a package the package lists install.

A program that was only ever installed by hand passes on the machine that has it and fails on a
new one, so each program started by a test, a script or a benchmark must be installed here by a
package named in scripts/packages*.txt, or by a package one of those depends on, or by one that
every Debian system has (Essential or of priority required).

The programs are found in the sources: in Python, the first word of a command given to
subprocess or to a session's start() and run(); in shell, every word that names an installed
program. Prints a PASS or FAIL line per program and ends with "N passed, M failed".

    scripts/check-commands.py [ROOT]
"""

import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), ".."))
SOURCE_FOLDERS = ("tests", "scripts", "bench", ".ci")

# A command's first word, quoted: subprocess.run(["xdotool", ...]), session.start("sway", ...).
PYTHON_COMMAND = re.compile(
    r"""(?:subprocess\.(?:run|Popen|call|check_call|check_output)\(\s*\[|"""
    r"""\.(?:start|run)\(\s*)"([A-Za-z][\w.+-]*)"[,\]\)]""")
SHELL_WORD = re.compile(r"(?<![\w./$-])([a-z][a-z0-9+-]*[a-z0-9])(?![\w./=-])")
QUOTED = re.compile(r""""[^"]*"|'[^']*'""")
# The project's own programs.
OURS = re.compile(r"^(kelvadrin|Kelvadrin)")


def listed_packages():
    packages = set()
    for name in sorted(os.listdir(os.path.join(ROOT, "scripts"))):
        if re.fullmatch(r"packages.*\.txt", name):
            with open(os.path.join(ROOT, "scripts", name)) as listing:
                for line in listing:
                    word = line.split("#", 1)[0].strip()
                    if word:
                        packages.add(word)
    return packages


def installed_packages():
    """name -> (always there, the names it depends on); virtual names map to their providers."""
    output = subprocess.run(
        ["dpkg-query", "-W", "-f",
         "${db:Status-Abbrev}\t${Package}\t${Essential}\t${Priority}\t${Depends}, "
         "${Pre-Depends}\t${Provides}\n"],
        capture_output=True, text=True, check=True).stdout
    packages, providers = {}, {}
    for line in output.splitlines():
        status, name, essential, priority, depends, provides = line.split("\t")
        if not status.startswith("ii"):
            continue
        groups = [[re.split(r"[\s:(]", alternative.strip())[0]
                   for alternative in group.split("|") if alternative.strip()]
                  for group in depends.split(",")]
        packages[name] = (essential == "yes" or priority == "required", [g for g in groups if g])
        for virtual in provides.split(","):
            virtual = re.split(r"[\s:(]", virtual.strip())[0]
            if virtual:
                providers.setdefault(virtual, []).append(name)
    return packages, providers


def dependency_closure(roots, packages, providers):
    reached, queue = set(), list(roots)
    while queue:
        name = queue.pop()
        for real in [name] if name in packages else providers.get(name, []):
            if real in reached:
                continue
            reached.add(real)
            for group in packages[real][1]:
                queue.extend(group)
    return reached


def path_forms(path):
    """The names dpkg may know a program's file by, with /usr merged or not."""
    forms = {path, os.path.realpath(path)}
    for found in list(forms):
        for merged, plain in (("/usr/bin/", "/bin/"), ("/usr/sbin/", "/sbin/")):
            if found.startswith(merged):
                forms.add(plain + found[len(merged):])
            elif found.startswith(plain):
                forms.add(merged + found[len(plain):])
    return forms


def file_owners(paths):
    """path -> the installed package it belongs to, asked of dpkg in one go."""
    answer = subprocess.run(["dpkg-query", "-S", *sorted(paths)], capture_output=True, text=True)
    owners = {}
    # "package[:arch][, other]: path"; a diversion's line starts "diversion by".
    for line in answer.stdout.splitlines():
        if line.startswith("diversion") or ": " not in line:
            continue
        packages, path = line.split(": ", 1)
        owners[path] = packages.split(",")[0].split(":")[0].strip()
    return owners


def installed_copies(name):
    copies = []
    for folder in os.environ.get("PATH", "").split(os.pathsep):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and os.access(path, os.X_OK) and path not in copies:
            copies.append(path)
    return copies


def source_files():
    for folder in SOURCE_FOLDERS:
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            if "/corpus" in base or "/golden" in base:
                continue
            for name in names:
                path = os.path.join(base, name)
                if os.path.samefile(path, __file__):
                    continue
                if name.endswith(".py"):
                    yield path, "python"
                elif name.endswith(".sh") or name == "run":
                    yield path, "shell"


def started_programs():
    """name -> (files that start it, whether a Python call names it for sure)."""
    found = {}
    for path, kind in source_files():
        with open(path, errors="replace") as source:
            text = source.read()
        if kind == "python":
            names, certain = PYTHON_COMMAND.findall(text), True
        else:
            # Only words that name an installed program: a shell word may be any English word.
            # Quoted text is mostly messages, so it is left out with the comments.
            code = "\n".join(QUOTED.sub(" ", line.split(" #", 1)[0]) for line in text.splitlines()
                             if not line.lstrip().startswith("#"))
            names, certain = [w for w in SHELL_WORD.findall(code) if shutil.which(w)], False
        for name in names:
            if OURS.match(name):
                continue
            files, was_certain = found.get(name, (set(), False))
            files.add(os.path.relpath(path, ROOT))
            found[name] = (files, was_certain or certain)
    return found


def main():
    listed = listed_packages()
    packages, providers = installed_packages()
    always = {name for name, (essential, _) in packages.items() if essential}
    allowed = dependency_closure(listed | always, packages, providers)
    passed = failed = 0
    programs = sorted(started_programs().items())
    copies_of = {name: installed_copies(name) for name, _ in programs}
    owner_of = file_owners({form for copies in copies_of.values() for path in copies
                            for form in path_forms(path)})
    for name, (files, _) in programs:
        where = ", ".join(sorted(files)[:3])
        # Any copy on the path will do: a machine may put its own in front of the package's.
        copies = copies_of[name]
        owners = [(path, next((owner_of[f] for f in sorted(path_forms(path)) if f in owner_of),
                              None)) for path in copies]
        path, package = next(((p, o) for p, o in owners if o in allowed),
                             next(((p, o) for p, o in owners if o), (copies[0], None))
                             if copies else (None, None))
        if path is None:
            verdict = "is not installed: name the package that provides it in scripts/packages-test.txt"
        elif package is None:
            verdict = f"{path} belongs to no package"
        elif package not in allowed:
            verdict = (f"comes from {package}, which no package list names: add it to "
                       "scripts/packages-test.txt (or packages.txt)")
        else:
            print(f"PASS {name} ({package})")
            passed += 1
            continue
        print(f"FAIL {name}, started in {where}, {verdict}")
        failed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
