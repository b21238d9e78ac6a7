#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The whole program in a real X session: pairs typed key by key, the
take-over, a fit, the plot and the curve, deleting pairs by a right click
after a click and after a sort, pasting into a cell, formatting and sorting
without losing digits, entering pairs with Return, a row left empty
between pairs and a decimal point typed with the point key, the question before
unsaved pairs are closed or loaded away, saving the measurement file and exporting
the picture; a file named at the start, the picture as PNG, SVG and PDF and
printed through the real dialogs; then the saved bytes and the exported
pixels are checked. A project saved after captions and a fit opens in a
program started anew with the same picture on the screen. The fit details are opened from the menu and copied, a
block is pasted into the table and cells copied out, a CSV file is imported
with the column choice and exported; the clipboard and the files are read.
The report style is chosen in the diagram settings, and its picture exported.
A picture exported after a second fit shows that fit's curve, not the one
drawn before.
Pairs with Δy and Δx typed into the uncertainty columns are fitted weighted:
the exported picture shows the error bars and the weighted line, the report
and the details give the coefficients and χ² worked out here. A file of
300,000 pairs, more than the table shows at first: Ctrl+End reaches the row
below the last pair, the scroll bar's handle dragged down reaches the last
pair, and the take-over and a copy of all rows give every pair.

Usage: echtes_x.py PROGRAMM AUSGABEORDNER [SZENARIO ...]
       echtes_x.py --liste     (the scenarios' names, one a line)
The output folder gets a folder per scenario with the program's home folder
and settings, the files it saved, a screenshot after the fit and one at the
moment a scenario failed.
"""

import array
import math
import os
import shutil
import struct
import subprocess
import sys
import time
import traceback
import xml.etree.ElementTree as ET
import zlib

sys.dont_write_bytecode = True  # no cache files in the source tree
from xsitzung import (HAUPTFENSTER, SPALTENBREITE, TABELLE_LINKS, TABELLE_UNTEN, ZEILENHOEHE,
                      Fehlschlag, Programm, Sitzungsbus, XServer, warte, werkzeuge_pruefen)

WEISS, SCHWARZ, GRUEN, BLAU = (255, 255, 255), (0, 0, 0), (0, 128, 0), (0, 0, 255)


def melden(text):
    print(text, flush=True)


def paare_tippen(p, paare):
    """Types the pairs from the current cell on: x, Tab, y, Tab for each."""
    p.tippen("".join("%s\t%s\t" % paar for paar in paare))


def messdatei_pruefen(pfad, erwartet):
    """A measurement file is a series of 16-byte records: x and y as
    little-endian doubles."""
    with open(pfad, "rb") as f:
        daten = f.read()
    if len(daten) % 16:
        raise Fehlschlag("%s: %d Bytes, kein Vielfaches von 16" % (pfad, len(daten)))
    bekommen = [struct.unpack_from("<dd", daten, i) for i in range(0, len(daten), 16)]
    melden("  prüfe %s: Paare %s" % (os.path.basename(pfad), erwartet))
    if bekommen != erwartet:
        raise Fehlschlag("%s enthält die falschen Paare\n  erwartet: %s\n  bekommen: %s"
                         % (os.path.basename(pfad), erwartet, bekommen))


def bmp_lesen(pfad):
    """An uncompressed 24-bit BMP as a function (x, y) -> (r, g, b), with the
    picture's width and height."""
    with open(pfad, "rb") as f:
        d = f.read()
    if d[:2] != b"BM":
        raise Fehlschlag("%s ist keine BMP-Datei" % pfad)
    anfang, = struct.unpack_from("<I", d, 10)
    breite, hoehe, _, bits, kompression = struct.unpack_from("<iiHHI", d, 18)
    if bits != 24 or kompression != 0:
        raise Fehlschlag("%s: %d Bit, Kompression %d; erwartet 24 Bit ohne Kompression"
                         % (pfad, bits, kompression))
    zeile = (breite * 3 + 3) // 4 * 4
    unten_zuerst = hoehe > 0
    hoehe = abs(hoehe)

    def punkt(x, y):
        i = anfang + (hoehe - 1 - y if unten_zuerst else y) * zeile + 3 * x
        return d[i + 2], d[i + 1], d[i]

    return punkt, breite, hoehe


def png_lesen(pfad):
    """An 8-bit RGB or RGBA PNG as a function (x, y) -> (r, g, b), with the
    picture's width and height."""
    with open(pfad, "rb") as f:
        d = f.read()
    if d[:8] != b"\x89PNG\r\n\x1a\n":
        raise Fehlschlag("%s ist keine PNG-Datei" % pfad)
    i, daten, kopf = 8, b"", None
    while i < len(d):
        laenge, art = struct.unpack_from(">I4s", d, i)
        inhalt = d[i + 8:i + 8 + laenge]
        if art == b"IHDR":
            kopf = struct.unpack(">IIBBBBB", inhalt)
        elif art == b"IDAT":
            daten += inhalt
        i += 12 + laenge
    breite, hoehe, tiefe, farbart, _, _, zeilensprung = kopf
    if tiefe != 8 or farbart not in (2, 6) or zeilensprung:
        raise Fehlschlag("%s: Tiefe %d, Farbart %d, Zeilensprung %d; erwartet 8 Bit RGB(A)"
                         % (pfad, tiefe, farbart, zeilensprung))
    n = 3 if farbart == 2 else 4
    roh, zeilen, vorige = zlib.decompress(daten), [], bytearray(breite * n)
    for y in range(hoehe):
        filter_art = roh[y * (breite * n + 1)]
        z = bytearray(roh[y * (breite * n + 1) + 1:(y + 1) * (breite * n + 1)])
        for x in range(len(z)):
            a = z[x - n] if x >= n else 0
            b = vorige[x]
            c = vorige[x - n] if x >= n else 0
            if filter_art == 1:
                z[x] = (z[x] + a) & 255
            elif filter_art == 2:
                z[x] = (z[x] + b) & 255
            elif filter_art == 3:
                z[x] = (z[x] + (a + b) // 2) & 255
            elif filter_art == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                z[x] = (z[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        zeilen.append(z)
        vorige = z

    def punkt(x, y):
        return tuple(zeilen[y][n * x:n * x + 3])

    return punkt, breite, hoehe


def png_exportieren(p, pfad):
    """"Als PNG speichern" to pfad; the picture's pixels, width and height,
    which must be the classic 557 x 468."""
    p.menue("Bild", "Als PNG speichern")
    p.datei_waehlen("PNG Datei exportieren", pfad)
    punkt, breite, hoehe = png_lesen(pfad)
    if (breite, hoehe) != (557, 468):
        raise Fehlschlag("%s ist %d x %d groß, erwartet 557 x 468"
                         % (os.path.basename(pfad), breite, hoehe))
    return punkt, breite, hoehe


def poppler(*argumente):
    r = subprocess.run(argumente, capture_output=True, text=True)
    if r.returncode != 0:
        raise Fehlschlag("%s: %s" % (" ".join(argumente), r.stderr.strip()))
    return r.stdout


def punkte_pruefen(was, punkt, erwartet):
    """Checks every (x, y, colour, reason) and reports all that differ."""
    melden("  prüfe %s: %d Bildpunkte" % (was, len(erwartet)))
    falsch = ["(%d, %d) %s: erwartet %s, bekommen %s" % (x, y, grund, farbe, punkt(x, y))
              for x, y, farbe, grund in erwartet if punkt(x, y) != farbe]
    if falsch:
        raise Fehlschlag("%s: %d falsche Bildpunkte\n  " % (was, len(falsch))
                         + "\n  ".join(falsch))


# The pairs (0, 0), (2.5, 5) and (10, 20) on the 557 x 468 picture: x from
# -1 to 10 onto columns 10 .. 547, y from -2 to 20 onto rows 417 .. 10, so
# XFaktor = 537 / 11 and YFaktor = 448 / 22. The fitted line y = 2 x + 0 puts
# the dot of column c at columns c + 9 and c + 10 and rows r - 1 and r.
KURVENPUNKTE = ((0, 458), (100, 375), (300, 208))
BILDPUNKTE = (
    [(400, 100, WEISS, "Hintergrund über der Kurve"),
     (450, 300, WEISS, "Hintergrund unter der Kurve"),
     (300, 417, SCHWARZ, "x-Achse in Zeile 417"),
     (59, 200, SCHWARZ, "y-Achse in Spalte 59"),
     (179, 314, WEISS, "innen im Kreis des Paares (2.5, 5)")]
    # The circle of (2.5, 5) around (181, 315): its top and bottom edge, where
    # the curve does not cross it.
    + [(x, 312, GRUEN, "oberer Rand des Kreises von (2.5, 5)") for x in range(179, 183)]
    + [(x, 317, GRUEN, "unterer Rand des Kreises von (2.5, 5)") for x in range(180, 183)]
    + [(c + dx, r - dy, BLAU, "Kurvenpunkt der Spalte %d" % c)
       for c, r in KURVENPUNKTE for dx in (9, 10) for dy in (0, 1)])


def arbeitsablauf(p, ordner):
    melden("  tippe (0, 0), (2,5 mit der Komma-Taste, 5), (10, 20)")
    paare_tippen(p, [("0", "0"), ("2,5", "5"), ("10", "20")])
    p.knopf("Werte übernehmen")
    p.menue("Regression", "y = a x + b")
    p.knopf("Werte darstellen")
    p.knopf("Ausgleichskurve zeichnen")
    c, r = KURVENPUNKTE[1]
    warte(lambda: p.bildpunkt_auf_schirm(c + 10, r) == BLAU,
          "die Kurve ist auf dem Bildschirm zu sehen", pruefen=p.laeuft)
    p.x.bildschirmfoto(os.path.join(ordner, "bildschirm_nach_fit.png"))

    pfad = os.path.join(ordner, "ablauf.mew")
    p.menue("Datei", "Daten speichern")
    p.datei_waehlen("Messwertedatei speichern", pfad)
    messdatei_pruefen(pfad, [(0.0, 0.0), (2.5, 5.0), (10.0, 20.0)])

    bild = os.path.join(ordner, "ablauf.bmp")
    p.menue("Bild", "Als BMP Speichern")
    p.datei_waehlen("BMP Datei exportieren", bild)
    punkt, breite, hoehe = bmp_lesen(bild)
    melden("  prüfe ablauf.bmp: Größe 557 x 468")
    if (breite, hoehe) != (557, 468):
        raise Fehlschlag("ablauf.bmp ist %d x %d groß, erwartet 557 x 468" % (breite, hoehe))
    punkte_pruefen("ablauf.bmp", punkt, BILDPUNKTE)
    # The window shows the same picture, pixel for pixel.
    punkte_pruefen("Bild im Fenster", p.bildpunkt_auf_schirm, BILDPUNKTE)


def zeilen_loeschen(p, ordner):
    def loeschen(zeile):
        p.zelle(0, zeile, taste=3)  # the right click makes the cell current
        p.ersten_eintrag_waehlen()  # "Zeile Löschen"
        p.ja("Datenpaar löschen")

    def speichern(name, erwartet):
        pfad = os.path.join(ordner, name)
        p.menue("Datei", "Daten speichern")
        p.datei_waehlen("Messwertedatei speichern", pfad)
        messdatei_pruefen(pfad, erwartet)

    x = [3, 1, 2, 6, 5, 4]
    melden("  tippe die Paare x = %s mit y = 10 x" % x)
    paare_tippen(p, [(v, 10 * v) for v in x])
    p.knopf("Werte übernehmen")
    melden("  klicke Zeile 1, dann zweimal rechts auf Zeile 4, \u201eZeile Löschen\u201c: "
           "Zeilen 4 und 5 gehen")
    p.zelle(0, 1)
    loeschen(4)
    loeschen(4)
    speichern("nach_klick.mew", [(3.0, 30.0), (1.0, 10.0), (2.0, 20.0), (4.0, 40.0)])

    melden("  \u201eSortieren\u201c, dann rechts auf Zeile 3, \u201eZeile Löschen\u201c: "
           "Zeile 3 geht")
    p.menue("Tabelle", "Sortieren")
    loeschen(3)
    speichern("nach_sortieren.mew", [(1.0, 10.0), (2.0, 20.0), (4.0, 40.0)])

    melden("  tippe gleich danach 8 und 80: sie landen in Zeile 3")
    p.tippen("8\t80")
    p.tasten("Return")
    p.knopf("Werte übernehmen")
    speichern("nach_tippen.mew", [(1.0, 10.0), (2.0, 20.0), (8.0, 80.0)])


def einfuegen(p, ordner):
    melden("  Zwischenablage \u201e1.5abc\u201c; tippe 2, Umschalt+Einfg, Tab, 3, Strg+V")
    p.zwischenablage("1.5abc")
    p.tippen("2")
    p.tasten("shift+Insert")
    p.tippen("\t3")
    p.tasten("ctrl+v", "Return")
    p.knopf("Werte übernehmen")
    pfad = os.path.join(ordner, "einfuegen.mew")
    try:
        p.menue("Datei", "Daten speichern")
    except Fehlschlag as f:
        if "Datenfehler" in str(f):
            raise Fehlschlag("die Übernahme meldet \u201eDatenfehler\u201c: eingefügter Text "
                             "steht in einer Zelle (erwartet x = 2, y = 3)")
        raise
    p.datei_waehlen("Messwertedatei speichern", pfad)
    messdatei_pruefen(pfad, [(2.0, 3.0)])


def block_einfuegen(p, ordner):
    melden("  Zwischenablage: zwei Spalten mit Dezimalkomma; Klick auf (x, 1), Strg+V")
    p.zwischenablage("1,5\t2\n3\t4,25\n")
    p.zelle(0, 1)
    p.tasten("ctrl+v")
    p.knopf("Werte übernehmen")
    pfad = os.path.join(ordner, "block.mew")
    p.menue("Datei", "Daten speichern")
    p.datei_waehlen("Messwertedatei speichern", pfad)
    messdatei_pruefen(pfad, [(1.5, 2.0), (3.0, 4.25)])

    melden("  markiere (x, 1) bis (y, 2) mit Umschalt+Pfeil, Strg+C")
    p.zelle(0, 1)
    p.tasten("shift+Right", "shift+Down", "ctrl+c")
    erwartet = "1.5\t2\n3\t4.25\n"
    warte(lambda: p.zwischenablage_text() == erwartet,
          "Zwischenablage enthält %r" % erwartet, pruefen=p.laeuft)


def formatieren(p, ordner):
    """Formatting and sorting change what the cells show, never the numbers:
    after each the take-over gives the typed pairs bit for bit."""
    paare = [("3,14159265358979", "2,718281828459045"), ("0,1", "0,30000000000000004"),
             ("1,23456789e-7", "-9876,54321")]
    melden("  tippe drei Paare mit mehr Stellen, als die Tabelle zeigt")
    paare_tippen(p, paare)
    p.knopf("Werte übernehmen")
    melden("  \u201eFormatieren\u201c mit 1 und 0 Kommastellen, \u201eSortieren\u201c, "
           "\u201eWerte übernehmen\u201c")
    p.menue("Tabelle", "Formatieren")
    p.dialog("Tabelle formatieren")
    p.tasten("ctrl+a")
    p.tippen("1")
    p.tasten("Tab", "ctrl+a")
    p.tippen("0")
    p.tasten("Tab", "space")  # "OK"
    p.geschlossen("Tabelle formatieren")
    p.knopf("Werte übernehmen")
    p.menue("Tabelle", "Sortieren")
    p.knopf("Werte übernehmen")
    pfad = os.path.join(ordner, "genau.mew")
    p.menue("Datei", "Daten speichern")
    p.datei_waehlen("Messwertedatei speichern", pfad)
    zahlen = sorted((float(x.replace(",", ".")), float(y.replace(",", "."))) for x, y in paare)
    messdatei_pruefen(pfad, zahlen)


def return_eingabe(p, ordner):
    melden("  tippe 1 Return 10 Return 2 Return 20 Return")
    for wert in ("1", "10", "2", "20"):
        p.tippen(wert)
        p.tasten("Return")
    p.knopf("Werte übernehmen")
    pfad = os.path.join(ordner, "return.mew")
    p.menue("Datei", "Daten speichern")
    p.datei_waehlen("Messwertedatei speichern", pfad)
    messdatei_pruefen(pfad, [(1.0, 10.0), (2.0, 20.0)])


def leere_zeile(p, ordner):
    """A row left empty between pairs is skipped: the take-over gives all of them."""
    melden("  tippe die Zeilen 1 bis 3, Tab Tab über Zeile 4, dann die Zeilen 5 bis 8")
    paare_tippen(p, [("1", "10"), ("2", "20"), ("3", "30")])
    p.tasten("Tab", "Tab")
    paare_tippen(p, [("5", "50"), ("6", "60"), ("7", "70"), ("8", "80")])
    p.knopf("Werte übernehmen")
    pfad = os.path.join(ordner, "luecke.mew")
    p.menue("Datei", "Daten speichern")
    p.datei_waehlen("Messwertedatei speichern", pfad)
    messdatei_pruefen(pfad, [(float(x), 10.0 * x) for x in (1, 2, 3, 5, 6, 7, 8)])


def dezimalpunkt(p, ordner):
    """The point key types a decimal point, as the comma key does."""
    melden("  tippe (1.1, 2.25) und (3, -0.5) mit der Punkt-Taste")
    paare_tippen(p, [("1.1", "2.25"), ("3", "-0.5")])
    p.knopf("Werte übernehmen")
    pfad = os.path.join(ordner, "punkt.mew")
    p.menue("Datei", "Daten speichern")
    p.datei_waehlen("Messwertedatei speichern", pfad)
    messdatei_pruefen(pfad, [(1.1, 2.25), (3.0, -0.5)])


def ungesichert(p, ordner):
    melden("  tippe zwei Paare, \u201eProgramm beenden\u201c: die Frage kommt, Abbrechen")
    paare_tippen(p, [("1", "10"), ("2", "20")])
    p.menue("Datei", "Programm beenden")
    p.dialog("Ungesicherte Änderungen")
    p.tasten("Escape")
    p.geschlossen("Ungesicherte Änderungen")
    p.laeuft()
    if not p.sichtbar("Messwertdarstellung und Regression"):
        raise Fehlschlag("das Hauptfenster ist nach \u201eAbbrechen\u201c nicht mehr sichtbar")
    melden("  \u201eDaten laden\u201c: die Frage kommt wieder, Abbrechen lädt nichts")
    p.menue("Datei", "Daten laden")
    p.dialog("Ungesicherte Änderungen")
    p.tasten("Escape")
    p.geschlossen("Ungesicherte Änderungen")
    if p.sichtbar("Messwertedatei öffnen"):
        raise Fehlschlag("nach \u201eAbbrechen\u201c öffnet sich doch der Dateidialog")
    p.ungesichert = True  # the end answers "Nein"


# The details of the line through (1, 1) and (3, 2), as "Kopieren" puts them
# on the clipboard: no degrees of freedom, so no standard errors.
DETAILS_TEXT = (
    "Modell\ty = ax + b\n"
    "n\t2\n"
    "Koeffizienten p\t2\n"
    "Freiheitsgrade\t0\n"
    "t-Quantil (97,5 %)\t\u2013\tkeine Freiheitsgrade (n = p)\n"
    "\n"
    "Koeffizient\tWert\tStandardfehler\tStandardfehler von\t95-%-Konfidenzintervall von\tbis\n"
    "a\t0.5\t\u2013\ta\t\u2013\t\u2013\n"
    "b\t0.5\t\u2013\tb\t\u2013\t\u2013\n"
    "Hinweis\tkeine Freiheitsgrade (n = p)\n"
    "\n"
    "R\u00b2 (zentriert)\t1\n"
    "R\u00b2 in y\t1\n"
    "Reststandardabweichung\t\u2013\tkeine Freiheitsgrade (n = p)\n"
    "\n"
    "Residuen\n"
    "x\ty\ty angepasst\tResiduum\n"
    "1\t1\t1\t0\n"
    "3\t2\t2\t0\n")


def details(p, ordner):
    melden("  tippe (1, 1), (3, 2), Gerade, \u201eDetails \u2026\u201c, "
           "Return auf \u201eKopieren\u201c")
    paare_tippen(p, [("1", "1"), ("3", "2")])
    p.knopf("Werte übernehmen")
    p.menue("Regression", "y = a x + b")
    p.zwischenablage("alt")
    p.menue("Regression", "Details …")
    p.dialog("Details der Regression")
    p.tasten("Return")  # "Kopieren" has the focus
    warte(lambda: p.zwischenablage_text() not in (None, "alt"),
          "die Details kommen in die Zwischenablage", pruefen=p.laeuft)
    text = p.zwischenablage_text()
    melden("  prüfe die Zwischenablage: %d Zeilen" % text.count("\n"))
    if text != DETAILS_TEXT:
        raise Fehlschlag("falscher Text in der Zwischenablage\n  erwartet: %r\n  bekommen: %r"
                         % (DETAILS_TEXT, text))
    p.tasten("Escape")
    p.geschlossen("Details der Regression")
    p.ungesichert = True


def text_import(p, ordner):
    melden("  Import Text/CSV: Semikolon, Dezimalkomma, drei Spalten; x aus Spalte 2, y aus Spalte 3")
    quelle = os.path.join(ordner, "messung.csv")
    with open(quelle, "w", encoding="utf-8") as f:
        f.write('"Zeit (s)";"Weg (m)";"Temperatur (\u00b0C)"\r\n'
                "0,5;1,25;20\r\n1;2,5;21,5\r\n")
    p.menue("Datei", "Import Text/CSV")
    p.datei_oeffnen("Import aus einer Text- oder CSV-Datei", quelle, folgt="Spalten wählen")
    p.tasten("Down", "Tab", "Down", "Return")  # x one column on, Tab, y one on, OK
    p.geschlossen("Spalten wählen")
    pfad = os.path.join(ordner, "import.mew")
    p.menue("Datei", "Daten speichern")
    p.datei_waehlen("Messwertedatei speichern", pfad)
    messdatei_pruefen(pfad, [(1.25, 20.0), (2.5, 21.5)])

    melden("  Daten exportieren (CSV): Semikolon und Dezimalkomma, Kopfzeile aus den Spalten")
    aus = os.path.join(ordner, "export.csv")
    p.menue("Datei", "Daten exportieren (CSV)")
    p.datei_waehlen("Daten exportieren (CSV)", aus)
    with open(aus, encoding="utf-8-sig") as f:
        inhalt = f.read()
    erwartet = '"Weg (m)";"Temperatur (\u00b0C)"\n1,25;20\n2,5;21,5\n'
    if inhalt != erwartet:
        raise Fehlschlag("export.csv enthält %r, erwartet %r" % (inhalt, erwartet))


GROSS = 1500000


def abwarten(p, sekunden=2.0):
    """Waits until the program has shown no window but its main window for
    `sekunden` on end: a long step shows its progress within half a second,
    so it has ended then. A click while its dialog is up would be lost."""
    seit = [None]

    def ruhig():
        if any(not aufklapp and name != HAUPTFENSTER for _, name, aufklapp in p.fenster_liste()):
            seit[0] = None
            return False
        seit[0] = seit[0] or time.monotonic()
        return time.monotonic() - seit[0] >= sekunden

    warte(ruhig, "kein Fenster außer dem Hauptfenster", zeit=180, pruefen=p.laeuft)


def grosser_import(p, ordner):
    melden("  Import Text/CSV von %d Zeilen (22 MB, in zwei Hälften gelesen), Daten speichern"
           % GROSS)
    quelle = os.path.join(ordner, "gross.csv")
    zeilen = ["%d.%03d,%d.5" % (i // 1000, i % 1000, i % 997 - 500) for i in range(GROSS)]
    with open(quelle, "w", encoding="utf-8") as f:
        f.write("t in s,U in V\n" + "\n".join(zeilen) + "\n")
    p.menue("Datei", "Import Text/CSV")
    p.datei_oeffnen("Import aus einer Text- oder CSV-Datei", quelle)
    abwarten(p)
    pfad = os.path.join(ordner, "gross.mew")
    p.menue("Datei", "Daten speichern")
    p.datei_waehlen("Messwertedatei speichern", pfad)
    warte(lambda: os.path.exists(pfad) and os.path.getsize(pfad) == 16 * GROSS,
          "gross.mew mit %d Paaren" % GROSS, pruefen=p.laeuft)
    with open(pfad, "rb") as f:
        daten = f.read()
    # Python's float() reads a decimal text to the nearest double, as the import must.
    erwartet = array.array("d", (float(v) for z in zeilen for v in z.split(",")))
    if sys.byteorder != "little":
        erwartet.byteswap()
    if daten != erwartet.tobytes():
        raise Fehlschlag("gross.mew enthält nicht die Paare der Textdatei")


def projekt(p, ordner):
    melden("  tippe (0, 0), (2,5, 5), (10, 20), übernimm, stelle dar, Beschriftungen im Dialog, "
           "Parabel, Kurve")
    paare_tippen(p, [("0", "0"), ("2,5", "5"), ("10", "20")])
    p.knopf("Werte übernehmen")
    p.knopf("Werte darstellen")  # the menu "Bild" on the way to "Einstellungen" is enabled now
    p.menue("Einstellungen", "Diagramm")
    d = p.dialog("Diagrammeinstellungen")
    for (x, y), text in (((100, 40), "t in s"), ((100, 72), "s in m")):
        p.xdotool("mousemove", "--window", d, x, y, "click", "1")
        p.tasten("ctrl+a")
        p.tippen(text)
    p.xdotool("mousemove", "--window", d, 50, 316, "click", "1")  # "OK"
    p.geschlossen("Diagrammeinstellungen")
    # With x = 0 and y = 0 the models with logarithms are disabled.
    p.menue("Regression", "y=ax^2+bx+c")
    p.knopf("Ausgleichskurve zeichnen")
    warte(lambda: p.bildpunkt_auf_schirm(59, 200) == SCHWARZ,
          "die Werte sind dargestellt", pruefen=p.laeuft)
    pfad = os.path.join(ordner, "fall.kvp")
    p.menue("Datei", "Projekt speichern unter …")
    p.datei_waehlen("Projekt speichern unter", pfad)
    titel = HAUPTFENSTER + " \u2013 fall.kvp"
    warte(lambda: p.xdotool("getwindowname", p.fenster) == titel,
          "die Titelleiste nennt das Projekt", pruefen=p.laeuft)
    with open(pfad, encoding="utf-8") as f:
        inhalt = f.read()
    for teil in ('"x_beschriftung": "t in s"', '"modell": 6', '"kurve": true'):
        if teil not in inhalt:
            raise Fehlschlag("fall.kvp enthält %s nicht" % teil)
    bild = p.bild_auf_schirm()
    p.x.bildschirmfoto(os.path.join(ordner, "bildschirm_gespeichert.png"))
    p.beenden()

    melden("  starte neu mit fall.kvp: dieselbe Tabelle, derselbe Fit, dasselbe Bild")
    neu = Programm(p.programm, p.x, ordner, [pfad], hauptfenster=titel)
    try:
        warte(lambda: neu.bild_auf_schirm() == bild, "das Bild ist wie gespeichert",
              pruefen=neu.laeuft)
        neu.x.bildschirmfoto(os.path.join(ordner, "bildschirm_geoeffnet.png"))
        aus = os.path.join(ordner, "geoeffnet.kvp")
        neu.menue("Datei", "Projekt speichern unter …")
        neu.datei_waehlen("Projekt speichern unter", aus)
        with open(aus, encoding="utf-8") as f:
            if f.read() != inhalt:
                raise Fehlschlag("das geöffnete Projekt speichert sich anders als fall.kvp")
    except BaseException:
        neu.abbrechen()
        raise
    return neu  # the scenario ends with the program started anew


def dokumente_vorbereiten(ordner):
    """The pairs of the workflow in a measurement file named at the start."""
    os.makedirs(ordner, exist_ok=True)
    pfad = os.path.join(ordner, "start.mew")
    with open(pfad, "wb") as f:
        f.write(b"".join(struct.pack("<dd", x, y) for x, y in [(0, 0), (2.5, 5), (10, 20)]))
    return [pfad]


def dokumente(p, ordner):
    melden("  gestartet mit start.mew: Werte darstellen ohne Tippen, Fit, Kurve")
    p.knopf("Werte darstellen")
    warte(lambda: p.bildpunkt_auf_schirm(59, 200) == SCHWARZ,
          "die geladenen Werte sind dargestellt", pruefen=p.laeuft)
    p.menue("Regression", "y = a x + b")
    p.knopf("Ausgleichskurve zeichnen")
    c, r = KURVENPUNKTE[1]
    warte(lambda: p.bildpunkt_auf_schirm(c + 10, r) == BLAU,
          "die Kurve ist auf dem Bildschirm zu sehen", pruefen=p.laeuft)

    # In the menu "Bild" the keyboard skips the separator after the third entry.
    png, svg, pdf = (os.path.join(ordner, "bild." + e) for e in ("png", "svg", "pdf"))
    punkt, breite, hoehe = png_exportieren(p, png)
    punkte_pruefen("bild.png", punkt, BILDPUNKTE)

    p.menue("Bild", "Als SVG speichern")
    p.datei_waehlen("SVG Datei exportieren", svg)
    wurzel = ET.parse(svg).getroot()
    ns = "{http://www.w3.org/2000/svg}"
    kreise = len(wurzel.findall(".//%scircle" % ns))
    kurven = [g for g in wurzel.iter(ns + "g") if g.get("stroke") == "#0000ff"
              and g.find(ns + "path") is not None]
    texte = [t.text.strip() for t in wurzel.iter(ns + "text")]
    melden("  prüfe bild.svg: %d Kreise, %d Kurven, Texte %s ..." % (kreise, len(kurven), texte[:4]))
    if kreise != 3 or len(kurven) != 1 or "8.8" not in texte:
        raise Fehlschlag("bild.svg: erwartet 3 Kreise, eine Kurve und die Beschriftung 8.8")

    p.menue("Bild", "Als PDF speichern")
    p.datei_waehlen("PDF Datei exportieren", pdf)
    info = poppler("pdfinfo", pdf)
    melden("  prüfe bild.pdf: eine Seite von 418 x 351 Punkten")
    if "Pages:           1" not in info or "418 x 351 pts" not in info:
        raise Fehlschlag("bild.pdf: erwartet eine Seite von 418 x 351 Punkten:\n" + info)

    # The real print dialog offers printing into a PDF file in the home
    # folder when there is no printer; Return prints.
    vorher = set(os.listdir(ordner))
    p.menue("Bild", "Drucken")
    p.dialog("Drucken")
    p.tasten("Return")
    p.geschlossen("Drucken")
    neu = warte(lambda: [n for n in set(os.listdir(ordner)) - vorher if n.endswith(".pdf")],
                "der Druck liegt als PDF-Datei im Heimordner", pruefen=p.laeuft)
    druck = os.path.join(ordner, neu[0])
    warte(lambda: "Lineare Regression" in poppler("pdftotext", druck, "-"),
          "der Druck enthält den Bericht des Fits", pruefen=p.laeuft)
    melden("  prüfe %s: Diagramm und Bericht" % neu[0])
    # pdftotext guesses the blanks between glyphs: compare without them.
    text = "".join(poppler("pdftotext", druck, "-").split())
    if "y=2x+0" not in text or "19.80" not in text:
        raise Fehlschlag("%s: Gleichung oder Beschriftung fehlt:\n%s" % (neu[0], text))


def blau_auf_schirm(p):
    rgb = p.bild_auf_schirm()
    return any(rgb[i:i + 3] == b"\x00\x00\xff" for i in range(0, len(rgb), 3))


def andere_bildpunkte(a, b, breite, hoehe):
    return sum(a(x, y) != b(x, y) for y in range(hoehe) for x in range(breite))


def neuer_fit(p, ordner):
    melden("  tippe (1, 1), (2, 4), (3, 9), (4, 16); Gerade, Kurve; dann die Parabel")
    paare_tippen(p, [("1", "1"), ("2", "4"), ("3", "9"), ("4", "16")])
    p.ungesichert = True  # the end answers "Nein"
    p.knopf("Werte übernehmen")
    p.menue("Regression", "y = a x + b")
    p.knopf("Ausgleichskurve zeichnen")
    warte(lambda: blau_auf_schirm(p), "die Gerade ist gezeichnet", pruefen=p.laeuft)
    gerade, breite, hoehe = png_exportieren(p, os.path.join(ordner, "gerade.png"))
    p.menue("Regression", "y=ax^2+bx+c")
    # The equation field shows the parabola; the picture still the line.
    nach_fit, _, _ = png_exportieren(p, os.path.join(ordner, "nach_fit.png"))
    p.knopf("Ausgleichskurve zeichnen")
    parabel, _, _ = png_exportieren(p, os.path.join(ordner, "parabel.png"))
    melden("  prüfe nach_fit.png: die Kurve der Parabel, nicht die Gerade")
    if andere_bildpunkte(gerade, parabel, breite, hoehe) == 0:
        raise Fehlschlag("Gerade und Parabel geben dasselbe Bild")
    anders = andere_bildpunkte(nach_fit, parabel, breite, hoehe)
    if anders:
        gleich_gerade = andere_bildpunkte(nach_fit, gerade, breite, hoehe) == 0
        raise Fehlschlag("nach_fit.png weicht in %d Bildpunkten vom Bild der Parabel ab%s"
                         % (anders, "; es zeigt die Gerade" if gleich_gerade else ""))
    # The window shows the picture that was exported.
    melden("  prüfe das Bild im Fenster: wie parabel.png")
    datei = b"".join(bytes(parabel(x, y)) for y in range(hoehe) for x in range(breite))
    warte(lambda: p.bild_auf_schirm() == datei, "das Fenster zeigt das Bild von parabel.png",
          pruefen=p.laeuft)


def lange_linien(punkt, breite, hoehe, waagrecht):
    """The rows (or columns) crossed by a dark line of more than half the picture."""
    gefunden = []
    for i in range(hoehe if waagrecht else breite):
        lauf = laengster = 0
        for j in range(breite if waagrecht else hoehe):
            r, g, b = punkt(j, i) if waagrecht else punkt(i, j)
            lauf = lauf + 1 if (r + g + b) < 3 * 128 else 0
            laengster = max(laengster, lauf)
        if laengster > (breite if waagrecht else hoehe) // 2:
            gefunden.append(i)
    return gefunden


def berichtsstil(p, ordner):
    melden("  tippe drei Paare, Fit, Werte darstellen")
    paare_tippen(p, [("1000", "120"), ("1010", "131"), ("1020", "140")])
    p.ungesichert = True
    p.knopf("Werte übernehmen")
    p.menue("Regression", "y = a x + b")
    p.knopf("Werte darstellen")
    melden("  wähle im Dialog Diagramm den Stil Bericht")
    p.menue("Einstellungen", "Diagramm")
    dialog = p.dialog("Diagrammeinstellungen")
    p.tasten("alt+b")
    time.sleep(0.5)  # the mnemonic clicks the button when its press has shown (100 ms)
    p.xdotool("mousemove", "--window", dialog, 8 + 89 // 2, 304 + 25 // 2, "click", 1)  # OK
    p.geschlossen("Diagrammeinstellungen")
    ini = os.path.join(ordner, ".config", "kurvalo", "tavek_conf.ini")
    warte(lambda: os.path.exists(ini) and "stil=bericht" in open(ini, encoding="utf-8").read(),
          "die Einstellungsdatei merkt sich den Stil", pruefen=p.laeuft)
    p.knopf("Ausgleichskurve zeichnen")

    png = os.path.join(ordner, "bericht.png")
    punkt, breite, hoehe = png_exportieren(p, png)
    zeilen = lange_linien(punkt, breite, hoehe, True)
    spalten = lange_linien(punkt, breite, hoehe, False)
    melden("  prüfe bericht.png: Rahmen in den Zeilen %s und Spalten %s" % (zeilen, spalten))
    # The frame: lines at its top and bottom, left and right; the classic
    # picture has one axis of each kind.
    if len(zeilen) < 2 or zeilen[-1] - zeilen[0] < hoehe // 2 \
            or len(spalten) < 2 or spalten[-1] - spalten[0] < breite // 2:
        raise Fehlschlag("bericht.png zeigt keinen Rahmen um die Zeichenfläche")
    blau = sum(punkt(x, y) == BLAU for y in range(0, hoehe, 2) for x in range(0, breite, 2))
    if blau < 20:
        raise Fehlschlag("bericht.png zeigt die Ausgleichskurve nicht")


# Five pairs with Δy and Δx: four on y = 2 x + 2, measured closely, and one
# far below the line, measured coarsely. The weighted fit follows the four,
# the plain one is pulled down by the fifth; one Δx larger than the others
# makes the effective variance move the slope. The classic picture spans x
# from -0.5 to 5 and y from -1.2 to 12 (the extremes, with room beyond the
# axes), so the bars of (5, 12) run out of it at the top and on the right.
MESSUNG = [("1", "4", "0,5", "0,2"), ("2", "6", "1", "0,2"), ("3", "2", "1,5", "0,2"),
           ("4", "10", "1", "0,4"), ("5", "12", "0,5", "0,2")]
XMIN, XMAX, YMIN, YMAX = -0.5, 5.0, -1.2, 12.0
XFAKTOR, YFAKTOR = (557 - 20) / (XMAX - XMIN), (468 - 20) / (YMAX - YMIN)


def zahl(text):
    return float(text.replace(",", "."))


def spalte_von(x):
    return (x - XMIN) * XFAKTOR + 10


def zeile_von(y):
    return (YMAX - y) * YFAKTOR + 10


def gerade(x, y, gewicht):
    """The weighted least-squares line y = a x + b."""
    s = sum(gewicht)
    mx = sum(w * v for w, v in zip(gewicht, x)) / s
    my = sum(w * v for w, v in zip(gewicht, y)) / s
    sxx = sum(w * (u - mx) ** 2 for w, u in zip(gewicht, x))
    sxy = sum(w * (u - mx) * (v - my) for w, u, v in zip(gewicht, x, y))
    a = sxy / sxx
    return a, my - a * mx


def gerade_effektiv(x, y, dy, dx):
    """The line with the effective variance Δy² + (a Δx)², iterated from the
    fit weighted with Δy alone until the slope settles."""
    a, b = gerade(x, y, [1 / d ** 2 for d in dy])
    for _ in range(100):
        vorher = a
        a, b = gerade(x, y, [1 / (v ** 2 + (a * u) ** 2) for v, u in zip(dy, dx)])
        if abs(a - vorher) <= 1e-14 * abs(a):
            break
    return a, b


def chi_quadrat(x, y, dy, dx, a, b):
    """χ² of the line with the effective variance, and the probability of a
    χ² at least this large with 3 degrees of freedom (in closed form)."""
    chi2 = sum((v - a * u - b) ** 2 / (d ** 2 + (a * e) ** 2)
               for u, v, d, e in zip(x, y, dy, dx))
    return chi2, (math.erfc(math.sqrt(chi2 / 2))
                  + math.sqrt(2 * chi2 / math.pi) * math.exp(-chi2 / 2))


def balken_pruefen(punkt, groesse, mitte_quer, mitte_laengs, halbe_laenge, senkrecht, name):
    """Finds an error bar near where the pair and its Δ put it: a line in the
    point colour through the pair's circle with a short cap across each end;
    an end beyond the picture's edge runs out of it (groesse pixels along the
    bar). Returns a text for each fault."""
    def farbe(quer, laengs):
        return punkt(*((quer, laengs) if senkrecht else (laengs, quer)))

    fehler = []
    # The bar's own column (row): the one of the three around the expected
    # one with most pixels in the point colour.
    von = max(0, round(mitte_laengs - halbe_laenge))
    bis = min(groesse - 1, round(mitte_laengs + halbe_laenge))
    quer = max(range(round(mitte_quer) - 1, round(mitte_quer) + 2),
               key=lambda q: sum(farbe(q, i) == GRUEN for i in range(von, bis + 1)))

    def kappe(i):
        """The length of the run in the point colour across the bar at i."""
        if farbe(quer, i) != GRUEN:
            return 0
        n = 1
        for richtung in (-1, 1):
            j = quer + richtung
            while abs(j - quer) < 12 and farbe(j, i) == GRUEN:
                n += 1
                j += richtung
        return n

    enden = []
    for richtung in (-1, 1):
        ende = mitte_laengs + richtung * halbe_laenge
        if not 3 <= ende <= groesse - 4:
            rand = 0 if richtung < 0 else groesse - 1
            if farbe(quer, rand) != GRUEN:
                fehler.append("%s: reicht nicht bis an den Rand des Bildes" % name)
            enden.append(rand)
            continue
        bereich = range(round(ende) - 3, round(ende) + 4)
        kandidaten = [i for i in bereich if 5 <= kappe(i) <= 9]
        if not kandidaten:
            fehler.append("%s: keine kurze Kappe in der Farbe der Punkte nahe %s %.0f "
                          "(Breiten %s)" % (name, "Zeile" if senkrecht else "Spalte", ende,
                                            [kappe(i) for i in bereich]))
            return fehler
        i = min(kandidaten) if richtung < 0 else max(kandidaten)
        if abs(abs(i - mitte_laengs) - halbe_laenge) > 1.5:
            fehler.append("%s: Kappe bei %d, %.1f Bildpunkte vom Punkt, erwartet %.1f"
                          % (name, i, abs(i - mitte_laengs), halbe_laenge))
        if 0 <= i + 2 * richtung < groesse and farbe(quer, i + 2 * richtung) == GRUEN:
            fehler.append("%s: geht über die Kappe bei %d hinaus" % (name, i))
        enden.append(i)
    # Between the ends the bar is drawn through, but for the circle around
    # the pair and where the curve crosses it.
    luecken = [i for i in range(enden[0], enden[1] + 1)
               if abs(i - mitte_laengs) > 4 and farbe(quer, i) not in (GRUEN, BLAU)]
    if luecken:
        fehler.append("%s: Lücken in %s" % (name, luecken))
    return fehler


def fehlerbalken_pruefen(was, punkt):
    """Every pair has a vertical bar of 2 Δy and a horizontal one of 2 Δx."""
    melden("  prüfe %s: Fehlerbalken von %d Paaren" % (was, len(MESSUNG)))
    fehler = []
    for x, y, dy, dx in MESSUNG:
        c, r = spalte_von(zahl(x)), zeile_von(zahl(y))
        fehler += balken_pruefen(punkt, 468, c, r, zahl(dy) * YFAKTOR, True,
                                 "senkrechter Balken von (%s, %s)" % (x, y))
        fehler += balken_pruefen(punkt, 557, r, c, zahl(dx) * XFAKTOR, False,
                                 "waagrechter Balken von (%s, %s)" % (x, y))
    if fehler:
        raise Fehlschlag("%s: %d Fehler an den Fehlerbalken\n  " % (was, len(fehler))
                         + "\n  ".join(fehler))


def kurve_pruefen(was, punkt, gewichtet, ungewichtet):
    """The curve (blue) runs along the weighted line, away from the plain one,
    at a few columns between the pairs."""
    melden("  prüfe %s: die Kurve folgt y = %.4f x + %.4f, nicht y = %.4f x + %.4f"
           % ((was,) + gewichtet + ungewichtet))
    fehler = []
    for x in (1.5, 2.5, 3.5, 4.5):
        c = round(spalte_von(x))
        blau = [r for r in range(468) if punkt(c, r) == BLAU]
        soll = zeile_von(gewichtet[0] * x + gewichtet[1])
        nicht = zeile_von(ungewichtet[0] * x + ungewichtet[1])
        if not blau or any(abs(r - soll) > 3 for r in blau):
            fehler.append("Spalte %d (x = %s): Kurve in den Zeilen %s, erwartet um %.1f "
                          "(ungewichtet wäre %.1f)" % (c, x, blau, soll, nicht))
    if fehler:
        raise Fehlschlag("%s: die Kurve ist nicht der gewichtete Fit\n  " % was
                         + "\n  ".join(fehler))


def unsicherheiten(p, ordner):
    melden("  tippe fünf Paare, \u201eUnsicherheiten\u201c im Menü \u201eTabelle\u201c, "
           "dann Δy und Δx mit der Komma-Taste")
    paare_tippen(p, [(x, y) for x, y, _, _ in MESSUNG])
    p.ungesichert = True
    p.menue("Tabelle", "Unsicherheiten")
    p.zelle(1, 1)  # y of the first pair; Tab goes on to its Δy
    p.tasten("Tab")
    p.tippen("".join("%s\t%s\t\t\t" % (dy, dx) for _, _, dy, dx in MESSUNG))
    p.knopf("Werte übernehmen")
    p.menue("Regression", "y = a x + b")
    p.knopf("Werte darstellen")
    p.knopf("Ausgleichskurve zeichnen")
    x, y, dy, dx = ([zahl(w[i]) for w in MESSUNG] for i in range(4))
    gewichtet = gerade_effektiv(x, y, dy, dx)
    ungewichtet = gerade(x, y, [1] * len(x))
    soll = round(zeile_von(gewichtet[0] * 4.5 + gewichtet[1]))
    warte(lambda: any(p.bildpunkt_auf_schirm(round(spalte_von(4.5)), r) == BLAU
                      for r in range(soll - 3, soll + 4)),
          "die Kurve ist auf dem Bildschirm zu sehen", pruefen=p.laeuft)
    p.x.bildschirmfoto(os.path.join(ordner, "bildschirm_nach_fit.png"))

    png = os.path.join(ordner, "fehlerbalken.png")
    punkt, breite, hoehe = png_exportieren(p, png)
    fehlerbalken_pruefen("fehlerbalken.png", punkt)
    kurve_pruefen("fehlerbalken.png", punkt, gewichtet, ungewichtet)
    fehlerbalken_pruefen("Bild im Fenster", p.bildpunkt_auf_schirm)

    # Strg+C would copy the table's current cell: the menu's "Kopieren" takes
    # the key from the read-only report. Selecting it all puts it into the
    # X selection, whence a middle click pastes it.
    melden("  Bericht anklicken, Strg+A: er nennt die Gewichtung")
    p.klick(8 + 153 // 2, 352 + 121 // 2)
    p.tasten("ctrl+a")

    def markiert():
        text = p.zwischenablage_text("primary")
        return text if text and "Lineare Regression" in text else None

    bericht = warte(markiert, "der Bericht ist markiert", pruefen=p.laeuft)
    zeilen = [z.strip() for z in bericht.splitlines()]
    melden("  prüfe den Bericht: %s" % " | ".join(z for z in zeilen if z and "---" not in z))
    zeile = "Methode: gewichtet mit Δy, effektive Varianz mit Δx"
    if zeile not in zeilen:
        raise Fehlschlag("der Bericht nennt nicht \u201e%s\u201c:\n%s" % (zeile, bericht))
    # The coefficients agree with the effective variance worked out here.
    for name, soll in zip("ab", gewichtet):
        werte = [z.split("=", 1)[1] for z in zeilen if z.replace(" ", "").startswith(name + "=")]
        if len(werte) != 1 or abs(zahl(werte[0]) - soll) > 1e-8 * max(1, abs(soll)):
            raise Fehlschlag("der Bericht nennt %s = %s, erwartet %.10g:\n%s"
                             % (name, werte, soll, bericht))

    melden("  \u201eDetails \u2026\u201c, \u201eKopieren\u201c: χ² und seine Wahrscheinlichkeit")
    p.zwischenablage("alt")
    p.menue("Regression", "Details …")
    p.dialog("Details der Regression")
    p.tasten("Return")  # "Kopieren" has the focus
    warte(lambda: p.zwischenablage_text() not in (None, "", "alt"),
          "die Details kommen in die Zwischenablage", pruefen=p.laeuft)
    details = p.zwischenablage_text()
    p.tasten("Escape")
    p.geschlossen("Details der Regression")
    felder = {z.split("\t")[0]: z.split("\t")[1:] for z in details.splitlines() if "\t" in z}
    chi2, wahrscheinlichkeit = chi_quadrat(x, y, dy, dx, *gewichtet)
    melden("  prüfe die Details: χ² %s, f %s, P %s"
           % tuple(felder.get(k) for k in ("χ²", "Freiheitsgrade", "P(χ² ≥ beobachtet)")))
    if zeile not in details.splitlines() or felder.get("Freiheitsgrade") != ["3"]:
        raise Fehlschlag("die Details nennen das Verfahren oder 3 Freiheitsgrade nicht:\n"
                         + details)
    for name, soll in (("χ²", chi2), ("χ²/f", chi2 / 3),
                       ("P(χ² ≥ beobachtet)", wahrscheinlichkeit)):
        wert = felder.get(name, ["fehlt"])[0]
        try:
            passt = abs(float(wert) - soll) <= 1e-8 * soll
        except ValueError:
            passt = False
        if not passt:
            raise Fehlschlag("die Details nennen %s = %s, erwartet %.10g:\n%s"
                             % (name, wert, soll, details))


# A measurement file of more rows than the table shows at first (65,536):
# the rest must follow as the view reaches its end.
LANG = 300000


def lange_paare(n):
    """The bytes of n pairs x = 1 .. n, y = x / 2 in a measurement file."""
    werte = array.array("d", (v for i in range(1, n + 1) for v in (i, 0.5 * i)))
    if sys.byteorder != "little":
        werte.byteswap()
    return werte.tobytes()


def lange_tabelle_vorbereiten(ordner):
    os.makedirs(ordner, exist_ok=True)
    pfad = os.path.join(ordner, "lang.mew")
    with open(pfad, "wb") as f:
        f.write(lange_paare(LANG))
    return [pfad]


def kopierte_paare(p, was):
    """Chooses "Kopieren" in the menu "Tabelle" and returns the copied rows
    as pairs of numbers."""
    p.zwischenablage("alt")
    p.menue("Tabelle", "Kopieren")

    def kopiert():
        text = p.zwischenablage_text()
        return text if text not in (None, "alt") else None

    text = warte(kopiert, "%s in der Zwischenablage" % was, pruefen=p.laeuft)
    try:
        return [tuple(float(z) for z in zeile.split("\t")) for zeile in text.splitlines()]
    except ValueError:
        raise Fehlschlag("%s: keine Zahlen in der Zwischenablage: %r" % (was, text[-200:]))


def lange_tabelle(p, ordner):
    melden("  gestartet mit lang.mew (%d Paare): Klick in die Tabelle, Strg+Ende, Pos1, "
           "tippe das Paar darunter, Return" % LANG)
    p.zelle(0, 1)
    p.tasten("ctrl+End", "Home")
    p.tippen("%d\t150000,5" % (LANG + 1))
    p.tasten("Return")
    melden("  Strg+Pos1: die erste Zelle ist die aktuelle")
    p.tasten("ctrl+Home")
    if kopierte_paare(p, "die aktuelle Zelle") != [(1.0,)]:
        raise Fehlschlag("nach Strg+Pos1 ist nicht die Zelle (x, 1) die aktuelle")
    melden("  \u201eWerte übernehmen\u201c, \u201eDaten speichern\u201c: alle Paare und das getippte")
    p.knopf("Werte übernehmen")
    pfad = os.path.join(ordner, "gespeichert.mew")
    p.menue("Datei", "Daten speichern")
    p.datei_waehlen("Messwertedatei speichern", pfad)
    with open(pfad, "rb") as f:
        daten = f.read()
    erwartet = lange_paare(LANG) + struct.pack("<dd", LANG + 1, 150000.5)
    if daten != erwartet:
        letztes = struct.unpack_from("<dd", daten, len(daten) - 16) if len(daten) >= 16 else None
        raise Fehlschlag("gespeichert.mew hat %d Paare, das letzte %s; erwartet die %d der Datei "
                         "und (%d, 150000.5)" % (len(daten) // 16, letztes, LANG, LANG + 1))
    p.beenden()

    melden("  neu gestartet, \u201eDaten laden\u201c lang.mew, Klick auf (x, 1); den Griff des "
           "Rollbalkens nach unten ziehen, Umschalt+Klick auf das letzte Paar, \u201eKopieren\u201c")
    neu = Programm(p.programm, p.x, ordner)
    try:
        neu.menue("Datei", "Daten laden")
        neu.datei_oeffnen("Messwertedatei öffnen", os.path.join(ordner, "lang.mew"))
        neu.zelle(0, 1)
        # When the handle reaches the end, more rows come and it moves up:
        # each drag goes further, until the last pair is at the bottom.
        for zug in range(1, 11):
            neu.rollbalken_ans_ende()
            neu.xdotool("keydown", "shift")
            # The y cell of the row above the empty one to type into.
            neu.klick(TABELLE_LINKS + 1 + SPALTENBREITE + SPALTENBREITE // 2,
                      TABELLE_UNTEN - 1 - ZEILENHOEHE - ZEILENHOEHE // 2)
            neu.xdotool("keyup", "shift")
            paare = kopierte_paare(neu, "die markierten Zeilen")
            melden("    Zug %d: markiert bis Zeile %d" % (zug, len(paare)))
            if paare[-1][0] == LANG:
                break
        else:
            raise Fehlschlag("nach %d Zügen am Rollbalken zeigt die Tabelle unten Zeile %d, "
                             "nicht %d" % (zug, len(paare), LANG))
        if paare != [(float(i), 0.5 * i) for i in range(1, LANG + 1)]:
            raise Fehlschlag("die kopierten %d Zeilen sind nicht die Paare der Datei"
                             % len(paare))
    except BaseException:
        neu.abbrechen()
        raise
    return neu


def vorschlag_lesen(p, name):
    """The name the save dialog `name` offers: its name field's whole text,
    selected and copied to the clipboard."""
    p.dialog(name)
    p.tasten("ctrl+a", "ctrl+c")
    return warte(p.zwischenablage_text, "der Dateidialog kopiert seinen Namen",
                 pruefen=p.laeuft)


def projekt_nach_bild(p, ordner):
    melden("  tippe zwei Paare, stelle dar, Als SVG speichern; „Projekt speichern unter "
           "…“ bietet einen .kvp-Namen an, Return speichert das Projekt")
    paare_tippen(p, [("0", "0"), ("10", "20")])
    p.knopf("Werte übernehmen")
    p.knopf("Werte darstellen")
    warte(lambda: p.bildpunkt_auf_schirm(59, 200) == SCHWARZ,
          "die Werte sind dargestellt", pruefen=p.laeuft)
    svg = os.path.join(ordner, "federpendel.svg")
    p.menue("Bild", "Als SVG speichern")
    p.datei_waehlen("SVG Datei exportieren", svg)
    with open(svg, "rb") as f:
        bild = f.read()
    p.menue("Datei", "Projekt speichern unter …")
    vorschlag = vorschlag_lesen(p, "Projekt speichern unter")
    melden("  angeboten: %s" % vorschlag)
    if os.path.basename(vorschlag) != "federpendel.kvp":
        raise Fehlschlag("„Projekt speichern unter“ bietet %r an, erwartet "
                         "federpendel.kvp" % vorschlag)
    p.tasten("Return")
    p.geschlossen("Projekt speichern unter")
    projekt = os.path.join(ordner, "federpendel.kvp")
    warte(lambda: os.path.exists(projekt), "federpendel.kvp geschrieben", pruefen=p.laeuft)
    with open(svg, "rb") as f:
        if f.read() != bild:
            raise Fehlschlag("federpendel.svg ist nach dem Speichern des Projekts verändert")
    p.menue("Datei", "Daten speichern")
    vorschlag = vorschlag_lesen(p, "Messwertedatei speichern")
    if os.path.basename(vorschlag) != "federpendel.mew":
        raise Fehlschlag("„Daten speichern“ bietet %r an, erwartet federpendel.mew"
                         % vorschlag)
    p.tasten("Escape")
    p.geschlossen("Messwertedatei speichern")


def ersetzen_fragt(p, ordner):
    melden("  „Projekt speichern unter …“ mit dem Namen einer Datei ohne Endung: "
           "die Frage kommt, Nein behält die Datei, Ja ersetzt sie")
    paare_tippen(p, [("1", "10"), ("2", "20")])
    p.knopf("Werte übernehmen")
    titel = "Projekt speichern unter"
    pfad = os.path.join(ordner, "fall.kvp")
    with open(pfad, "w") as f:
        f.write("nicht ersetzen\n")

    def frage_offen():
        """The question box: a second window named like the file dialog."""
        ids = [i for i, n, aufklapp in p.fenster_liste() if n == titel and not aufklapp]
        return ids if len(ids) == 2 else None

    for antwort in ("Nein", "Ja"):
        p.menue("Datei", "Projekt speichern unter …")
        d = p.dialog(titel)
        p.tasten("ctrl+a")
        p.tippen(os.path.join(ordner, "fall"))
        p.tasten("Return")
        ids = warte(frage_offen, "die Frage, ob fall.kvp ersetzt werden soll", pruefen=p.laeuft)
        frage = next(i for i in ids if i != d)
        warte(lambda: p.fokus() == frage, "die Frage hat den Fokus", pruefen=p.laeuft)
        if antwort == "Nein":
            p.tasten("Return")  # "Nein" is the default
            warte(lambda: not frage_offen() and p.sichtbar(titel),
                  "die Frage schließt sich, der Dateidialog bleibt", pruefen=p.laeuft)
            p.xdotool("windowfocus", "--sync", d)
            p.tasten("Escape")
            p.geschlossen(titel)
            with open(pfad) as f:
                if f.read() != "nicht ersetzen\n":
                    raise Fehlschlag("fall.kvp ist nach „Nein“ verändert")
        else:
            p.tasten("Tab", "space")
            p.geschlossen(titel)

    def ersetzt():
        with open(pfad, encoding="utf-8") as f:
            return f.read().startswith("{")
    warte(ersetzt, "fall.kvp ist durch das Projekt ersetzt", pruefen=p.laeuft)
    if os.path.exists(os.path.join(ordner, "fall")):
        raise Fehlschlag("neben fall.kvp liegt eine Datei fall ohne Endung")


def datenfehler_ohne_fortschritt(p, ordner):
    melden("  tippe ein Paar und ein x ohne y, übernimm: die Meldung kommt, kein "
           "Fortschrittsdialog darüber, OK per Return")
    paare_tippen(p, [("1", "10")])
    p.tippen("2\t")
    p.knopf("Werte übernehmen")
    # The progress dialog is named "Werte übernehmen", as the take-over's
    # other messages are: any such window but the message is the dialog.
    fortschritt = "Werte übernehmen"

    def namens(name):
        return [i for i, n, aufklapp in p.fenster_liste() if n == name and not aufklapp]

    def meldung():
        return (namens("Datenfehler") + namens(fortschritt) + [None])[0]

    box = [None]

    def kein_fortschritt():
        code = p.prozess.poll()
        if code is not None:
            raise Fehlschlag("das Programm hat sich beendet (Code %d):\n%s"
                             % (code, p.protokoll_ende()))
        if box[0] and [i for i in namens(fortschritt) if i != box[0]]:
            raise Fehlschlag("ein Fortschrittsdialog „%s“ öffnet sich über der Meldung"
                             % fortschritt)

    box[0] = warte(meldung, "die Meldung der Übernahme", pruefen=kein_fortschritt)
    warte(lambda: p.fokus() == box[0], "die Meldung hat den Fokus", pruefen=kein_fortschritt)
    # A progress dialog would open half a second after the step began: the
    # message is watched well past that, then answered by key.
    seit = time.monotonic()
    warte(lambda: time.monotonic() - seit > 1.5, "anderthalb Sekunden mit der Meldung",
          pruefen=kein_fortschritt)
    p.tasten("Return")
    warte(lambda: box[0] not in namens("Datenfehler") + namens(fortschritt),
          "die Meldung schließt sich auf Return", pruefen=kein_fortschritt)
    abwarten(p, 1.0)
    p.fokussieren()
    p.ungesichert = True  # the typed pairs were never saved


SZENARIEN = {
    "arbeitsablauf": arbeitsablauf,
    "zeilen_loeschen": zeilen_loeschen,
    "einfuegen": einfuegen,
    "block_einfuegen": block_einfuegen,
    "formatieren": formatieren,
    "return_eingabe": return_eingabe,
    "leere_zeile": leere_zeile,
    "dezimalpunkt": dezimalpunkt,
    "ungesichert": ungesichert,
    "details": details,
    "text_import": text_import,
    "grosser_import": grosser_import,
    "dokumente": dokumente,
    "projekt": projekt,
    "berichtsstil": berichtsstil,
    "neuer_fit": neuer_fit,
    "unsicherheiten": unsicherheiten,
    "lange_tabelle": lange_tabelle,
    "projekt_nach_bild": projekt_nach_bild,
    "ersetzen_fragt": ersetzen_fragt,
    "datenfehler_ohne_fortschritt": datenfehler_ohne_fortschritt,
}
# Scenarios that start the program with arguments: made from the scenario's folder.
ARGUMENTE = {"dokumente": dokumente_vorbereiten, "lange_tabelle": lange_tabelle_vorbereiten}


def main():
    if sys.argv[1:] == ["--liste"]:
        print("\n".join(SZENARIEN))
        return 0
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    werkzeuge_pruefen()
    programm, ausgabe = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    namen = sys.argv[3:] or list(SZENARIEN)
    unbekannt = [n for n in namen if n not in SZENARIEN]
    if unbekannt:
        raise SystemExit("Unbekannte Szenarien: %s (es gibt %s)"
                         % (", ".join(unbekannt), ", ".join(SZENARIEN)))
    os.makedirs(ausgabe, exist_ok=True)
    x = XServer(ausgabe)
    bus = None
    fehlgeschlagen = []
    try:
        bus = Sitzungsbus(ausgabe, x)
        melden("Xvfb auf %s" % x.display)
        for name in namen:
            ordner = os.path.join(ausgabe, name)
            shutil.rmtree(ordner, ignore_errors=True)
            melden("Szenario %s" % name)
            p = None
            try:
                argumente = ARGUMENTE[name](ordner) if name in ARGUMENTE else []
                p = Programm(programm, x, ordner, argumente)
                p = SZENARIEN[name](p, ordner) or p
                p.beenden()
                melden("  ok")
            except Fehlschlag as f:
                foto = os.path.join(ordner, "bildschirm_fehler.png")
                x.bildschirmfoto(foto)
                melden("  FEHLER: %s\n  Bildschirmfoto: %s" % (f, foto))
                fehlgeschlagen.append(name)
            except Exception:
                melden("  FEHLER im Testablauf:\n" + traceback.format_exc())
                fehlgeschlagen.append(name)
            finally:
                if p:
                    p.abbrechen()
    finally:
        if bus:
            bus.beenden()
        x.beenden()
    melden("Szenarien: %d bestanden, %d fehlgeschlagen%s"
           % (len(namen) - len(fehlgeschlagen), len(fehlgeschlagen),
              "".join("\n  " + n for n in fehlgeschlagen)))
    return 1 if fehlgeschlagen else 0


if __name__ == "__main__":
    sys.exit(main())
