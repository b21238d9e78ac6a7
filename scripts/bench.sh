#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/einrichten.sh
for b in build/bench/*_bench; do
    echo "== $(basename "$b")"
    "$b" "$@"
done
