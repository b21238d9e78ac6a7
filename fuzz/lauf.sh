#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for the given seconds, two at a
# time. The seed corpus in fuzz/korpus/ is copied, never written.
#
#   fuzz/lauf.sh [SEKUNDEN] [ZIEL ...]      default: 60 seconds, every target
set -euo pipefail
cd "$(dirname "$0")/.."
sekunden=${1:-60}
shift || true
ziele=("$@")
[ ${#ziele[@]} -gt 0 ] || ziele=(zahltexte listenimport messdatei einstellungen uebernahme textimport)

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
mkdir -p "$aus"
kern=(app/zahltexte.cpp table/tabellentexte.cpp table/uebernahme.cpp files/dateien.cpp
      files/einstellungen.cpp files/messdatei.cpp files/listenimport.cpp files/textkodierung.cpp
      files/textzerleger.cpp files/textimport.cpp files/csvexport.cpp)
flags=(-std=c++20 -O1 -g -fno-math-errno -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=all -I. -Ifuzz)
for z in "${ziele[@]}"; do
    clang++ "${flags[@]}" "fuzz/${z}_fuzz.cpp" "${kern[@]}" -o "$aus/$z" &
done
wait

lauf() {
    local z=$1 korpus="$aus/korpus-$1"
    mkdir -p "$korpus"
    cp -n fuzz/korpus/"$z"/* "$korpus"/ 2>/dev/null || true
    if "$aus/$z" "$korpus" -max_total_time="$sekunden" -rss_limit_mb=2048 -max_len=65536 \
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
