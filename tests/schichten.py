#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer.

The libraries, from the bottom up: core, session, cli, gui, app. Each folder
is an include root; a quoted include must resolve in the file's own root or
in a lower one. The build's include paths already forbid most of this; the
test keeps the rule when the roots are ever flattened.
"""
import pathlib
import re
import sys

SCHICHTEN = ["core", "session", "cli", "gui", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main(wurzel: pathlib.Path) -> int:
    fehler = []
    for stufe, schicht in enumerate(SCHICHTEN):
        for datei in sorted((wurzel / schicht).rglob("*")):
            if datei.suffix not in (".h", ".cpp"):
                continue
            for name in INCLUDE.findall(datei.read_text(encoding="utf-8")):
                if (datei.parent / name).exists():
                    continue  # beside the file itself
                orte = [s for s in SCHICHTEN if (wurzel / s / name).is_file()]
                if not orte:
                    fehler.append(f"{datei.relative_to(wurzel)}: \"{name}\" in keiner Schicht")
                elif all(SCHICHTEN.index(s) > stufe for s in orte):
                    fehler.append(f"{datei.relative_to(wurzel)} ({schicht}) bindet "
                                  f"{orte[0]}/{name} aus einer höheren Schicht ein")
    for f in fehler:
        print(f)
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
