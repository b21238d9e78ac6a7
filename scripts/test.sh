#!/usr/bin/env bash
# Sets everything up, checks the formatting and runs every test.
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

cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
