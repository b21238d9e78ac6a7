#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of the program into the build folder (build/
# unless another is given): installs the missing Debian packages, configures
# a Release build when the folder has none yet (an existing one keeps its
# build type; the package gets the program stripped either way), builds the
# program and runs CPack's DEB generator. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
bau=${1:-build}

bash scripts/einrichten.sh --nur-pakete
if [ ! -f "$bau/CMakeCache.txt" ]; then
    cmake -S . -B "$bau" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$bau" --target kurvalo -j"$(nproc)"
(cd "$bau" && cpack -G DEB)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$bau/CPackConfig.cmake")
paket="$bau/kurvalo_${version}_$(dpkg --print-architecture).deb"
test -f "$paket"
realpath "$paket"
