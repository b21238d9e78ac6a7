#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need (only those that
# are missing), generates the German locale for the tests, then configures
# and builds into build/. With --nur-pakete it stops after the packages.
set -euo pipefail
cd "$(dirname "$0")/.."

als_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

pakete=(git cmake g++ make pkg-config qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev libjpeg62-turbo-dev libgmp-dev
        nlohmann-json3-dev
        libbenchmark-dev qt6-translations-l10n clang-format xvfb xauth locales fonts-dejavu-core
        fonts-dejavu-extra python3 xdotool xclip x11-utils poppler-utils
        # the real-window test reads the menus as a screen reader does
        python3-pyatspi at-spi2-core dbus
        # the Debian package: dpkg-shlibdeps, the validators, the file type
        # and menu databases and the default application lookup
        dpkg-dev file desktop-file-utils appstream lintian shared-mime-info xdg-utils man-db)
fehlend=()
for p in "${pakete[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
if [ ${#fehlend[@]} -gt 0 ]; then
    echo "Installiere: ${fehlend[*]}"
    als_root apt-get update
    als_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "${fehlend[@]}"
fi
[ "${1:-}" = --nur-pakete ] && exit 0

if ! locale -a 2>/dev/null | grep -qiE '^de_DE\.utf-?8$'; then
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
        echo 'de_DE.UTF-8 UTF-8' | als_root tee -a /etc/locale.gen >/dev/null
    als_root locale-gen
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
