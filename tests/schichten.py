#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fails when a source file includes a header of a higher layer.

The libraries, from the bottom up: kern, sitzung, bild, kommandozeile and
fenster (side by side), programm. A quoted include names its library
("kern/basis/zustand.h") and must name the file's own library or one it
stands on. The build's include roots already forbid this; the test keeps the
rule when the roots are ever flattened.
"""
import pathlib
import re
import sys

# Each library with the libraries it may include.
SCHICHTEN = {
    "kern": {"kern"},
    "sitzung": {"kern", "sitzung"},
    "bild": {"kern", "sitzung", "bild"},
    "kommandozeile": {"kern", "sitzung", "bild", "kommandozeile"},
    "fenster": {"kern", "sitzung", "bild", "fenster"},
    "programm": {"kern", "sitzung", "bild", "kommandozeile", "fenster", "programm"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main(wurzel: pathlib.Path) -> int:
    fehler = []
    for schicht, erlaubt in SCHICHTEN.items():
        for datei in sorted((wurzel / schicht).rglob("*")):
            if datei.suffix not in (".h", ".cpp"):
                continue
            for name in INCLUDE.findall(datei.read_text(encoding="utf-8")):
                bibliothek = name.split("/")[0]
                if not (wurzel / name).is_file():
                    fehler.append(f"{datei.relative_to(wurzel)}: \"{name}\" nennt keine "
                                  "Datei einer Bibliothek")
                elif bibliothek not in erlaubt:
                    fehler.append(f"{datei.relative_to(wurzel)} ({schicht}) bindet "
                                  f"{name} aus einer höheren Schicht ein")
    for f in fehler:
        print(f)
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
