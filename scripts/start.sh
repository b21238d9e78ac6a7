#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/einrichten.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Kein Bildschirm gefunden: das Programm läuft unter xvfb-run ohne sichtbares Fenster." >&2
    exec xvfb-run -a ./build/programm/kurvalo
fi
exec ./build/programm/kurvalo
