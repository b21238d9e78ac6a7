#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with scripts/paket.sh and checks it and the
# desktop metadata it carries: the validators of the desktop entry, the
# AppStream file, the file types and the manual pages, the versions in the
# changelog and the release list, the package's files, that the packaged
# program opens every file type the desktop entry claims, the package's
# fields, lintian.
# Usage: paket_pruefen.sh QUELLORDNER BAUORDNER
set -uo pipefail
quelle=$(realpath "$1")
bau=$(realpath "$2")
paket_daten="$quelle/paket"
id=de.kurvalo.Kurvalo
fehler=0
fehlschlag() {
    echo "FEHLER: $*" >&2
    fehler=1
}
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT

echo "== desktop-file-validate"
desktop-file-validate "$paket_daten/$id.desktop" >"$arbeit/desktop" 2>&1 ||
    fehlschlag "desktop-file-validate meldet einen Fehler"
cat "$arbeit/desktop"
# Hints are allowed: the menu categories Education and Science are both main
# categories on purpose.
grep -v ': hint: ' "$arbeit/desktop" | grep -q . && fehlschlag "desktop-file-validate hat Einwände"

echo "== appstreamcli validate"
appstreamcli validate --no-net --strict --pedantic "$paket_daten/$id.metainfo.xml" ||
    fehlschlag "appstreamcli validate lehnt die Metadaten ab"

echo "== update-mime-database"
mkdir -p "$arbeit/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$arbeit/mime/packages/"
cp "$paket_daten/kurvalo-dateitypen.xml" "$arbeit/mime/packages/kurvalo.xml"
XDG_DATA_HOME="$arbeit" update-mime-database "$arbeit/mime" >/dev/null 2>"$arbeit/mime.fehler" ||
    fehlschlag "update-mime-database ist gescheitert"
if [ -s "$arbeit/mime.fehler" ]; then
    cat "$arbeit/mime.fehler" >&2
    fehlschlag "update-mime-database meldet Fehler in den Dateitypen"
fi
for erwartet in "globs2:50:application/x-kurvalo-messwerte:*.mew" \
                "globs2:50:application/x-kurvalo-casio-liste:*.cat" \
                "subclasses:application/x-kurvalo-messwerte application/octet-stream" \
                "globs2:50:application/x-kurvalo-projekt:*.kvp" \
                "subclasses:application/x-kurvalo-casio-liste text/plain" \
                "subclasses:application/x-kurvalo-projekt application/json"; do
    datei=${erwartet%%:*}
    grep -qxF "${erwartet#*:}" "$arbeit/mime/$datei" || fehlschlag "$datei ohne »${erwartet#*:}«"
done

echo "== Handbuchseiten"
for seite in kurvalo.1 kurvalo.de.1; do
    warnungen=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -E UTF-8 -l -Tutf8 -Z \
                "$paket_daten/handbuch/$seite" 2>&1 >/dev/null)
    [ -z "$warnungen" ] || fehlschlag "$seite: $warnungen"
done

echo "== Versionen"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$bau/CPackConfig.cmake")
[ -n "$version" ] || fehlschlag "keine Paketversion in $bau/CPackConfig.cmake"
head -n 1 "$paket_daten/changelog" | grep -qF "kurvalo ($version) " ||
    fehlschlag "der neueste Eintrag in paket/changelog ist nicht Version $version"
grep -m 1 '<release ' "$paket_daten/$id.metainfo.xml" | grep -qF "version=\"$version\"" ||
    fehlschlag "die neueste Ausgabe in $id.metainfo.xml ist nicht Version $version"

echo "== scripts/paket.sh"
deb=$(bash "$quelle/scripts/paket.sh" "$bau" | tail -n 1)
if [ ! -f "$deb" ]; then
    fehlschlag "scripts/paket.sh hat kein Paket gebaut"
    exit 1
fi
echo "Paket: $deb ($(stat -c %s "$deb") Bytes)"
dpkg-deb -f "$deb"

echo "== Dateien im Paket"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$arbeit/dateien"
cat >"$arbeit/erwartet" <<LISTE
./usr/bin/kurvalo
./usr/share/applications/$id.desktop
./usr/share/doc/kurvalo/changelog.gz
./usr/share/doc/kurvalo/copyright
./usr/share/icons/hicolor/scalable/apps/kurvalo.svg
./usr/share/man/de/man1/kurvalo.1.gz
./usr/share/man/man1/kurvalo.1.gz
./usr/share/metainfo/$id.metainfo.xml
./usr/share/mime/packages/kurvalo.xml
LISTE
diff -u "$arbeit/erwartet" "$arbeit/dateien" || fehlschlag "das Paket enthält andere Dateien als erwartet"
dpkg-deb -x "$deb" "$arbeit/inhalt"
for seite in man1 de/man1; do
    gzip -t "$arbeit/inhalt/usr/share/man/$seite/kurvalo.1.gz" ||
        fehlschlag "man/$seite/kurvalo.1.gz ist nicht mit gzip gepackt"
done
file -b "$arbeit/inhalt/usr/bin/kurvalo" | grep -q ', stripped' ||
    fehlschlag "das Programm im Paket ist nicht gestrippt"

echo "== Dateitypen des Menüeintrags"
# The file manager offers the program for each type the desktop entry names
# and, as a fallback, for each type derived from one, and starts it with the
# file alone. The program knows its files by the extension; a file it does
# not know ends the program before any window shows. So every one of these
# types must be known by extensions, each one the packaged program takes
# (asked for a missing file, it says that the file is missing, not that its
# kind is unknown).
typen=$(sed -n 's/^MimeType=//p' "$paket_daten/$id.desktop" | tr ';' ' ')
angeboten=""
while [ -n "${typen// /}" ]; do
    angeboten="$angeboten $typen"
    typen=$(for typ in $typen; do
        awk -v oben="$typ" '$2 == oben {print $1}' "$arbeit/mime/subclasses"
    done)
done
for typ in $(printf '%s\n' $angeboten | sort -u); do
    muster=$(awk -F: -v typ="$typ" '$2 == typ {print $3}' "$arbeit/mime/globs2")
    [ -n "$muster" ] || fehlschlag "$typ hat keine Endung, an der kurvalo die Datei erkennt"
    while IFS= read -r m; do
        [ -n "$m" ] || continue
        if [[ ! $m =~ ^\*\.[^][*?]+$ ]]; then
            fehlschlag "$typ: kurvalo erkennt Dateien nach »$m« nicht an der Endung"
            continue
        fi
        env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$arbeit/inhalt/usr/bin/kurvalo" \
            --modell 1 "$arbeit/fehlt.${m#*.}" >/dev/null 2>"$arbeit/dateiart"
        if [ $? -eq 2 ]; then
            fehlschlag "$typ: $(head -n 1 "$arbeit/dateiart")"
            break
        fi
    done <<<"$muster"
done

echo "== Felder des Pakets"
feld() { dpkg-deb -f "$deb" "$1"; }
[ "$(feld Package)" = kurvalo ] || fehlschlag "Package ist nicht kurvalo"
[ "$(feld Version)" = "$version" ] || fehlschlag "Version ist nicht $version"
[ "$(feld Section)" = science ] || fehlschlag "Section ist nicht science"
[ -n "$(feld Maintainer)" ] || fehlschlag "Maintainer fehlt"
# The libraries come from dpkg-shlibdeps, with the versions it derives.
for bibliothek in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo libgmp10; do
    [[ ", $(feld Depends)" == *", $bibliothek (>= "* ]] ||
        fehlschlag "Depends nennt $bibliothek nicht mit Mindestversion"
done
for empfohlen in qt6-translations-l10n fonts-dejavu-core fonts-dejavu-extra; do
    [[ ", $(feld Recommends)," == *", $empfohlen,"* ]] || fehlschlag "Recommends ohne $empfohlen"
done

echo "== lintian"
lintian --fail-on error --display-info "$deb" || fehlschlag "lintian meldet Fehler"

exit $fehler
