#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the package that paket_pruefen built with apt-get, as a user
# would, and checks what the installation did: the program answers --help
# without a display, the file type and menu databases know the program's
# types, and a measurement file opens with the program. Removes the package
# again, also when a check fails. Needs root; exits 77 (skipped) otherwise.
# Usage: paket_installieren.sh BAUORDNER
set -uo pipefail
bau=$(realpath "$1")
id=de.kurvalo.Kurvalo
fehler=0
fehlschlag() {
    echo "FEHLER: $*" >&2
    fehler=1
}

if [ "$(id -u)" -ne 0 ]; then
    echo "Übersprungen: das Installieren des Pakets braucht Root-Rechte."
    exit 77
fi
if dpkg-query -W -f='${Status}' kurvalo 2>/dev/null | grep -q "install ok installed"; then
    echo "Übersprungen: kurvalo ist auf diesem Rechner schon installiert; der Test" \
         "installiert und entfernt es nur, wo es noch fehlt (dpkg -s kurvalo)."
    exit 77
fi
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$bau/CPackConfig.cmake")
deb="$bau/kurvalo_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FEHLER: $deb fehlt" >&2; exit 1; }

apt() {
    env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q "$@"
}
arbeit=$(mktemp -d)
aufraeumen() {
    apt purge kurvalo >/dev/null
    rm -rf "$arbeit"
}
trap aufraeumen EXIT
trap 'exit 1' INT TERM HUP

echo "== apt-get install $deb"
apt install "$deb" || { echo "FEHLER: apt-get install ist gescheitert" >&2; exit 1; }

echo "== kurvalo --help"
# Without a display and without Qt's offscreen platform: the usage needs no window.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 30 /usr/bin/kurvalo --help \
    >"$arbeit/hilfe" 2>"$arbeit/hilfe.fehler"
status=$?
cat "$arbeit/hilfe" "$arbeit/hilfe.fehler"
[ $status -eq 0 ] || fehlschlag "kurvalo --help endet mit Status $status statt 0"
grep -q -- --modell "$arbeit/hilfe" || fehlschlag "kurvalo --help nennt --modell nicht"

echo "== Dateitypen"
# The package's triggers have run update-mime-database and
# update-desktop-database.
grep -qxF 'application/x-kurvalo-messwerte:*.mew' <(cut -d: -f2- /usr/share/mime/globs2) ||
    fehlschlag "die Dateitypdatenbank kennt *.mew nicht"
grep -qxF 'application/x-kurvalo-casio-liste:*.cat' <(cut -d: -f2- /usr/share/mime/globs2) ||
    fehlschlag "die Dateitypdatenbank kennt *.cat nicht"
grep -qxF 'application/x-kurvalo-projekt:*.kvp' <(cut -d: -f2- /usr/share/mime/globs2) ||
    fehlschlag "die Dateitypdatenbank kennt *.kvp nicht"
for typ in application/x-kurvalo-projekt application/x-kurvalo-messwerte \
           application/x-kurvalo-casio-liste text/csv; do
    grep -q "^$typ=\(.*;\)\?$id.desktop;" /usr/share/applications/mimeinfo.cache ||
        fehlschlag "mimeinfo.cache nennt $id.desktop nicht für $typ"
done
# A fresh user without own choices: the program is the default for its files.
mkdir -p "$arbeit/heim"
for typ in application/x-kurvalo-messwerte application/x-kurvalo-projekt; do
    standard=$(env -i PATH="$PATH" HOME="$arbeit/heim" xdg-mime query default $typ)
    echo "xdg-mime query default $typ: $standard"
    [ "$standard" = "$id.desktop" ] || fehlschlag "xdg-mime nennt »$standard« statt $id.desktop für $typ"
done
# A project the installed program wrote is known by its name and, renamed,
# by its content.
printf '1;2\n3;4\n' >"$arbeit/werte.csv"
(cd "$arbeit" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 /usr/bin/kurvalo --projekt werte.kvp werte.csv) ||
    fehlschlag "kurvalo --projekt ist gescheitert"
cp "$arbeit/werte.kvp" "$arbeit/werte-ohne-endung"
for datei in werte.kvp werte-ohne-endung; do
    typ=$(env -i PATH="$PATH" HOME="$arbeit/heim" xdg-mime query filetype "$arbeit/$datei")
    echo "xdg-mime query filetype $datei: $typ"
    [ "$typ" = application/x-kurvalo-projekt ] || fehlschlag "$datei gilt als »$typ«"
done

echo "== Handbuch und Symbol"
[ "$(man -w kurvalo)" = /usr/share/man/man1/kurvalo.1.gz ] || fehlschlag "man -w kurvalo findet die Seite nicht"
[ -f /usr/share/icons/hicolor/scalable/apps/kurvalo.svg ] || fehlschlag "das Symbol fehlt"

echo "== apt-get purge kurvalo"
apt purge kurvalo || fehlschlag "apt-get purge ist gescheitert"
trap 'rm -rf "$arbeit"' EXIT
[ ! -e /usr/bin/kurvalo ] || fehlschlag "/usr/bin/kurvalo ist nach dem Entfernen noch da"
grep -q kurvalo /usr/share/mime/globs2 && fehlschlag "die Dateitypdatenbank kennt kurvalo noch"
grep -q "$id.desktop" /usr/share/applications/mimeinfo.cache &&
    fehlschlag "mimeinfo.cache nennt $id.desktop noch"
exit $fehler
