#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up, checks the formatting and runs every test, then runs
# them all once more in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/einrichten.sh

unformatiert=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror 2>&1 >/dev/null |
               grep -oE '^[^:]+\.(cpp|h)' | sort -u || true)
if [ -n "$unformatiert" ]; then
    echo "Nicht formatiert (clang-format -i):" >&2
    echo "$unformatiert" >&2
    exit 1
fi

export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j"$(nproc)")

cmake -S . -B build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKURVALO_SANITIZER=ON -DKURVALO_BENCH=OFF
cmake --build build-san -j"$(nproc)"
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-fremd.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd build-san && ctest --output-on-failure -j"$(nproc)")

# A short run of every fuzz target: their properties hold on the seed corpus
# and on what a few seconds of mutation find.
bash fuzz/lauf.sh 20
