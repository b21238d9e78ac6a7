#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a source file does not name the program's licence at its top.

Every C++ file, Python and shell script and CMakeLists.txt carries the line
"SPDX-License-Identifier: GPL-3.0-or-later" in its first three lines (after
a shebang line, where there is one). The files are those git tracks; outside
a git checkout, those of the source tree without build folders.
"""
import pathlib
import subprocess
import sys

KENNUNG = "SPDX-License-Identifier: GPL-3.0-or-later"
ENDUNGEN = {".h", ".cpp", ".py", ".sh"}


def quelldateien(wurzel: pathlib.Path) -> list[pathlib.Path]:
    try:
        liste = subprocess.run(["git", "ls-files", "-z"], cwd=wurzel, capture_output=True,
                               check=True).stdout.decode("utf-8")
        dateien = [wurzel / name for name in liste.split("\0") if name]
    except (OSError, subprocess.CalledProcessError):
        dateien = [d for d in wurzel.rglob("*")
                   if not any(teil.startswith(("build", ".")) for teil in
                              d.relative_to(wurzel).parts[:-1])]
    return sorted(d for d in dateien
                  if d.is_file() and (d.suffix in ENDUNGEN or d.name == "CMakeLists.txt"))


def main(wurzel: pathlib.Path) -> int:
    ohne = []
    for datei in quelldateien(wurzel):
        with datei.open(encoding="utf-8") as f:
            kopf = [f.readline() for _ in range(3)]
        if not any(KENNUNG in zeile for zeile in kopf):
            ohne.append(str(datei.relative_to(wurzel)))
    for name in ohne:
        print(f"{name}: ohne »{KENNUNG}« in den ersten drei Zeilen")
    return 1 if ohne else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1]).resolve()))
