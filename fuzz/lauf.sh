#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for the given seconds, two at a
# time. The seed corpus in fuzz/korpus/ is copied, never written. The targets
# are the CMake targets of fuzz/CMakeLists.txt, built into build-fuzz/.
#
#   fuzz/lauf.sh [SEKUNDEN] [ZIEL ...]      default: 60 seconds, every target
set -euo pipefail
cd "$(dirname "$0")/.."
sekunden=${1:-60}
shift || true
ziele=("$@")

fehlend=()
for p in clang libclang-rt-14-dev libjpeg62-turbo-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
if [ ${#fehlend[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then als_root=(); else als_root=(sudo); fi
    "${als_root[@]}" apt-get update
    "${als_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${fehlend[@]}"
fi

aus=build-fuzz
cmake -S . -B "$aus" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKURVALO_FUZZ=ON -DKURVALO_BENCH=OFF >/dev/null
[ ${#ziele[@]} -gt 0 ] || read -ra ziele <"$aus/fuzzziele.txt"
cmake --build "$aus" -j"$(nproc)" --target "${ziele[@]/%/_fuzz}"

# The longest input per target: the text import reads each input many ways
# (whole, a few bytes at a time, as UTF-16), and what it must hold shows on a
# few KiB; longer inputs would only spend the few seconds of a run on fewer.
laenge() {
    case $1 in
    textimport) echo 4096 ;;
    *) echo 65536 ;;
    esac
}

lauf() {
    local z=$1 korpus="$aus/korpus-$1"
    mkdir -p "$korpus"
    cp -n fuzz/korpus/"$z"/* "$korpus"/ 2>/dev/null || true
    if "$aus/fuzz/${z}_fuzz" "$korpus" -max_total_time="$sekunden" -rss_limit_mb=2048 \
        -max_len="$(laenge "$z")" \
        -artifact_prefix="$aus/$z-" >"$aus/$z.log" 2>&1; then
        echo "$z: $(grep -E '^(#[0-9]+|Done)' "$aus/$z.log" | tail -1)"
    else
        echo "$z: FEHLER, siehe $aus/$z.log"
        tail -30 "$aus/$z.log"
        return 1
    fi
}
fehler=0
for ((i = 0; i < ${#ziele[@]}; i += 2)); do
    lauf "${ziele[i]}" & a=$!
    b=
    if [ $((i + 1)) -lt ${#ziele[@]} ]; then lauf "${ziele[i + 1]}" & b=$!; fi
    wait $a || fehler=1
    [ -z "$b" ] || wait $b || fehler=1
done
exit $fehler
