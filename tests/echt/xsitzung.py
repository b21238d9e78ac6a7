# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X server (Xvfb) with no window manager, and the real program on it,
driven by real key presses and clicks through xdotool. The menus are read as
a screen reader reads them, from the accessibility tree on a session bus of
the run's own, so that an entry is found by its text.

Without a window manager the windows have no frames and nobody moves them, so
a position relative to the main window is a position inside it; a new modal
box takes the input focus from Qt itself. Every wait is for a state (a window
shown, the focus moved, a menu entry marked, a file written, a pixel painted),
bounded by a timeout.
"""

import collections
import os
import shutil
import signal
import struct
import subprocess
import sys
import time
import zlib

try:
    import pyatspi
    from gi.repository import Gio, GLib
except ImportError:
    pyatspi = None  # werkzeuge_pruefen names what is missing

WARTEZEIT = 30.0  # seconds until a state that does not come counts as a failure
HAUPTFENSTER = "Messwertdarstellung und Regression"
# Boxes that no scenario asks for: the error report and the take-over's data error.
MELDUNGEN = ("Kurvalo", "Datenfehler")
# Layout of the central area (fixed by the main window): table, its first data
# row and the row height, the buttons.
TABELLE_LINKS, TABELLE_OBEN, KOPFZEILE, ZEILENHOEHE, SPALTENBREITE = 8, 8, 18, 18, 64
KNOEPFE = {
    "Werte übernehmen": (8, 248, 153, 25),
    "Werte darstellen": (176, 483, 153, 25),
    "Ausgleichskurve zeichnen": (336, 483, 153, 25),
}
BILD_LINKS, BILD_OBEN = 176, 8
# The table's vertical scroll bar: its middle column and the groove between
# the arrow buttons, in which the handle moves; the bar ends at row 240.
ROLLBALKEN_X, RINNE_OBEN, RINNE_UNTEN, TABELLE_UNTEN = 153, 22, 226, 240
# The colour of the marked menu entry: the Fusion style's highlight, which Qt
# uses without a desktop theme.
HERVORGEHOBEN = (48, 140, 198)
# The question before unsaved pairs are closed or loaded away.
UNGESICHERT = "Ungesicherte Änderungen"

# A menu of the menu bar and an entry of an open menu as the accessibility
# tree shows them; lage is the entry's left, top, width and height on the screen.
Menue = collections.namedtuple("Menue", "titel frei aufklapp")
Menueeintrag = collections.namedtuple("Menueeintrag", "text frei markiert lage")


class Fehlschlag(Exception):
    """A check or a wait that failed; the text says what was expected and what came."""


def werkzeuge_pruefen():
    fehlend = [w for w in ("Xvfb", "xdotool", "xclip", "xwininfo", "pdfinfo", "pdftotext",
                           "dbus-daemon") if shutil.which(w) is None]
    if pyatspi is None:
        fehlend.append("pyatspi für %s" % sys.executable)
    if fehlend:
        raise SystemExit(
            "Es fehlt: %s (bash scripts/einrichten.sh installiert es)" % ", ".join(fehlend))


def aufzaehlung(texte):
    """(text, enabled) pairs as a list for a message, disabled ones marked."""
    return ", ".join("\u201e%s\u201c%s" % (t, "" if frei else " (gesperrt)") for t, frei in texte)


def warte(bedingung, was, zeit=WARTEZEIT, pruefen=None):
    """Polls until bedingung() returns something true and returns it."""
    ende = time.monotonic() + zeit
    while True:
        if pruefen:
            pruefen()
        ergebnis = bedingung()
        if ergebnis:
            return ergebnis
        if time.monotonic() > ende:
            raise Fehlschlag("nach %.0f s nicht eingetreten: %s" % (zeit, was))
        time.sleep(0.05)


class XServer:
    """Xvfb on a free display number, with its screen mirrored in a file."""

    def __init__(self, ordner):
        self.fb_ordner = os.path.join(ordner, "xvfb")
        os.makedirs(self.fb_ordner, exist_ok=True)
        # The first number with neither a lock nor a socket; Xvfb itself
        # refuses one that another server took meanwhile, then the next is tried.
        for nummer in range(20, 100):
            if (os.path.exists("/tmp/.X%d-lock" % nummer)
                    or os.path.exists("/tmp/.X11-unix/X%d" % nummer)):
                continue
            self.display = ":%d" % nummer
            # -noreset: a server that resets when its last client leaves
            # refuses the program that connects at that moment.
            self.prozess = subprocess.Popen(
                ["Xvfb", self.display, "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                 "-noreset", "-fbdir", self.fb_ordner],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                warte(self.bereit, "Xvfb auf %s bereit" % self.display, zeit=10)
                return
            except Fehlschlag:
                self.beenden()
        raise SystemExit("Xvfb ist auf keiner freien Bildschirmnummer gestartet")

    def bereit(self):
        if self.prozess.poll() is not None:
            raise Fehlschlag("Xvfb auf %s hat sich beendet" % self.display)
        return subprocess.run(["xdotool", "getmouselocation"], capture_output=True,
                              env=dict(os.environ, DISPLAY=self.display)).returncode == 0

    def beenden(self):
        if self.prozess.poll() is None:
            self.prozess.terminate()
            try:
                self.prozess.wait(10)
            except subprocess.TimeoutExpired:
                self.prozess.kill()
                self.prozess.wait()

    def _xwd(self):
        """Xvfb's screen file: its bytes, width, height, bytes per pixel and
        per row, and where the pixels start."""
        with open(os.path.join(self.fb_ordner, "Xvfb_screen0"), "rb") as f:
            d = f.read()
        k = struct.unpack(">25I", d[:100])
        return d, k[4], k[5], k[11] // 8, k[12], k[0] + k[19] * 12

    def bildschirm(self):
        """The screen as (width, height, rgb bytes)."""
        d, breite, hoehe, n, zeile, anfang = self._xwd()
        rgb = bytearray(breite * hoehe * 3)
        for y in range(hoehe):
            z = d[anfang + y * zeile:anfang + y * zeile + breite * n]
            for kanal, quelle in enumerate((2, 1, 0)):  # little-endian pixels: B, G, R
                rgb[y * breite * 3 + kanal:(y + 1) * breite * 3:3] = z[quelle::n]
        return breite, hoehe, bytes(rgb)

    def bildschirmpunkt(self, x, y):
        d, _, _, n, zeile, anfang = self._xwd()
        i = anfang + y * zeile + x * n
        return d[i + 2], d[i + 1], d[i]

    def bildschirmfoto(self, pfad):
        breite, hoehe, rgb = self.bildschirm()
        zeilen = b"".join(b"\0" + rgb[y * breite * 3:(y + 1) * breite * 3] for y in range(hoehe))

        def block(art, daten):
            return (struct.pack(">I", len(daten)) + art + daten
                    + struct.pack(">I", zlib.crc32(art + daten)))

        with open(pfad, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n"
                    + block(b"IHDR", struct.pack(">IIBBBBB", breite, hoehe, 8, 2, 0, 0, 0))
                    + block(b"IDAT", zlib.compress(zeilen)) + block(b"IEND", b""))


class Sitzungsbus:
    """A D-Bus session bus of its own with the accessibility bus on it, which
    the harness and the programs it starts reach through the environment:
    the harness reads the menus as a screen reader does."""

    def __init__(self, ordner, xserver):
        self.protokoll = open(os.path.join(ordner, "dbus.log"), "wb")
        self.prozess = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
            env=dict(os.environ, DISPLAY=xserver.display), stdout=subprocess.PIPE,
            stderr=self.protokoll)
        adresse = self.prozess.stdout.readline().decode().strip()
        if not adresse:
            self.beenden()
            raise SystemExit("dbus-daemon ist nicht gestartet, siehe %s" % self.protokoll.name)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = adresse
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        # Qt joins the accessibility bus only when it runs at the program's
        # start: asking for its address starts it.
        try:
            Gio.bus_get_sync(Gio.BusType.SESSION).call_sync(
                "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, int(WARTEZEIT * 1000), None)
        except GLib.Error as f:
            self.beenden()
            raise SystemExit("Der Barrierefreiheitsbus startet nicht (at-spi2-core): %s"
                             % f.message)
        # Every look is asked afresh: a cached state would show a menu as it was.
        pyatspi.Registry.getDesktop(0).setCacheMask(pyatspi.cache.NONE)

    def beenden(self):
        if self.prozess.poll() is None:
            self.prozess.terminate()
            self.prozess.wait()
        self.prozess.stdout.close()
        self.protokoll.close()


def prozessnummer(anwendung):
    """The process id of a program in the tree, or None for one that has
    just ended and is still listed."""
    try:
        return anwendung.get_process_id()
    except GLib.Error:
        return None


def offene_eintraege(aufklapp):
    """The entries of a menu's pop-up top down, separators left out, or None
    while it is not open."""
    if not aufklapp.getState().contains(pyatspi.STATE_SHOWING):
        return None
    eintraege = []
    for e in aufklapp:
        if e is None or e.getRole() == pyatspi.ROLE_SEPARATOR:
            continue
        zustand = e.getState()
        lage = e.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        eintraege.append(Menueeintrag(e.name, zustand.contains(pyatspi.STATE_ENABLED),
                                      zustand.contains(pyatspi.STATE_FOCUSED),
                                      (lage.x, lage.y, lage.width, lage.height)))
    return eintraege


class Programm:
    """One run of the program with its own home folder and settings file."""

    def __init__(self, programm, xserver, heim, argumente=(), hauptfenster=HAUPTFENSTER):
        self.x = xserver
        self.programm = programm
        os.makedirs(heim, exist_ok=True)
        laufzeit = os.path.join(heim, "laufzeit")
        os.makedirs(laufzeit, mode=0o700, exist_ok=True)
        umgebung = dict(os.environ)
        umgebung.pop("QT_QPA_PLATFORM", None)  # the real X server, not offscreen
        umgebung.update(DISPLAY=xserver.display, HOME=heim, XDG_RUNTIME_DIR=laufzeit,
                        XDG_CONFIG_HOME=os.path.join(heim, ".config"),
                        QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.umgebung = umgebung
        self.protokoll = os.path.join(heim, "kurvalo.log")
        with open(self.protokoll, "wb") as log:
            self.prozess = subprocess.Popen([programm, *argumente], env=umgebung, cwd=heim,
                                            stdout=log, stderr=subprocess.STDOUT)
        self.ablage = None
        self.ungesichert = False  # the table holds pairs not saved since they were typed
        self.fenster = warte(lambda: self.sichtbar(hauptfenster), "Hauptfenster sichtbar",
                             pruefen=self.laeuft)
        self.fokussieren()
        geo = self.xdotool("getwindowgeometry", "--shell", self.fenster)
        werte = dict(z.split("=") for z in geo.split())
        self.links, self.oben = int(werte["X"]), int(werte["Y"])
        # The menu bar's height is what the window has above the fixed central
        # area (513 pixels) and the status bar (21 pixels).
        self.menuehoehe = int(werte["HEIGHT"]) - 513 - 21

    # --- xdotool ---------------------------------------------------------

    def xdotool(self, *argumente, pruefen=True):
        r = subprocess.run(["xdotool", *map(str, argumente)], env=self.umgebung,
                           capture_output=True, text=True)
        if pruefen and r.returncode != 0:
            raise Fehlschlag("xdotool %s: %s" % (" ".join(map(str, argumente)), r.stderr.strip()))
        return r.stdout.strip()

    def fenster_liste(self):
        """The program's visible windows as (id, name, pop-up). Pop-up menus
        bypass the window manager (override-redirect); they are named like
        the program, as its error box is."""
        liste = []
        ids = self.xdotool("search", "--onlyvisible", "--class", "^kurvalo$", pruefen=False)
        for i in ids.split():
            name = self.xdotool("getwindowname", i, pruefen=False)
            info = subprocess.run(["xwininfo", "-id", i], env=self.umgebung,
                                  capture_output=True, text=True).stdout
            liste.append((i, name, "Override Redirect State: yes" in info))
        return liste

    def sichtbar(self, name):
        """The id of the visible window of exactly this name, or None."""
        return next((i for i, n, aufklapp in self.fenster_liste() if n == name and not aufklapp),
                    None)

    def aufgeklappt(self):
        """Waits until a menu or the table's pop-up menu is open; returns its
        window's left, top, width and height on the screen."""
        i = warte(lambda: next((i for i, _, aufklapp in self.fenster_liste() if aufklapp), None),
                  "ein Menü ist aufgeklappt", pruefen=self.laeuft)
        geo = self.xdotool("getwindowgeometry", "--shell", i)
        werte = dict(z.split("=") for z in geo.split())
        return tuple(int(werte[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def ersten_eintrag_waehlen(self):
        """Clicks the first entry of the open pop-up menu. The pointer rests on
        it until the screen shows it highlighted: a choice made before Qt has
        taken the pop-up over completely can leave the next click unanswered."""
        links, oben, breite, hoehe = self.aufgeklappt()
        mitte = oben + 10  # inside the first entry, whatever the font
        self.xdotool("mousemove", links + breite // 2, mitte)
        warte(lambda: self.x.bildschirmpunkt(links + 4, mitte) == HERVORGEHOBEN,
              "der Menüeintrag ist hervorgehoben", pruefen=self.laeuft)
        self.xdotool("click", 1)

    def fokus(self):
        return self.xdotool("getwindowfocus", pruefen=False)

    def laeuft(self):
        """Fails when the program has ended or shows a box no scenario asked for."""
        code = self.prozess.poll()
        if code is not None:
            raise Fehlschlag("das Programm hat sich beendet (Code %d):\n%s"
                             % (code, self.protokoll_ende()))
        for name in MELDUNGEN:
            if self.sichtbar(name):
                raise Fehlschlag("unerwartete Meldung im Fenster \u201e%s\u201c" % name)

    def tippen(self, text):
        self.xdotool("type", "--delay", 30, "--", text)

    def tasten(self, *tasten):
        self.xdotool("key", "--delay", 30, *tasten)

    def klick(self, x, y, taste=1):
        """A click at (x, y) of the central area, below the menu bar."""
        self.xdotool("mousemove", "--window", self.fenster, x, y + self.menuehoehe,
                     "click", taste)

    def knopf(self, text):
        links, oben, breite, hoehe = KNOEPFE[text]
        self.klick(links + breite // 2, oben + hoehe // 2)

    def zelle(self, spalte, zeile, taste=1):
        """A click on a cell; zeile 1 is the first data row."""
        self.klick(TABELLE_LINKS + 1 + spalte * SPALTENBREITE + SPALTENBREITE // 2,
                   TABELLE_OBEN + 1 + KOPFZEILE + (zeile - 1) * ZEILENHOEHE + ZEILENHOEHE // 2,
                   taste)

    def rollbalken_griff(self):
        """The first and last row of the table scroll bar's handle, which the
        Fusion style paints lighter than its groove, once two looks at the
        screen agree; the pointer is moved away, since the handle under it is
        painted otherwise."""
        self.xdotool("mousemove", "--window", self.fenster, 600, 300 + self.menuehoehe)
        spalte = self.links + ROLLBALKEN_X
        oben = self.oben + self.menuehoehe

        def griff():
            breite, _, rgb = self.x.bildschirm()
            zeilen = []
            for y in range(RINNE_OBEN, RINNE_UNTEN):
                i = ((oben + y) * breite + spalte) * 3
                if min(rgb[i:i + 3]) > 0xeb:
                    zeilen.append(y)
            return (zeilen[0], zeilen[-1]) if zeilen else None

        vorher = [None]

        def ruhig():
            jetzt = griff()
            gleich = jetzt is not None and jetzt == vorher[0]
            vorher[0] = jetzt
            return jetzt if gleich else None

        return warte(ruhig, "der Griff des Rollbalkens der Tabelle steht still",
                     pruefen=self.laeuft)

    def rollbalken_ans_ende(self):
        """Drags the table scroll bar's handle down past the bar's end and lets
        it go there, in steps as a hand would."""
        oben, unten = self.rollbalken_griff()
        y = (oben + unten) // 2
        self.xdotool("mousemove", "--window", self.fenster, ROLLBALKEN_X, y + self.menuehoehe,
                     "mousedown", 1)
        for y in list(range(y, TABELLE_UNTEN + 30, 20)) + [TABELLE_UNTEN + 30]:
            self.xdotool("mousemove", "--window", self.fenster, ROLLBALKEN_X,
                         y + self.menuehoehe)
        self.xdotool("mouseup", 1)

    def menueleiste(self):
        """The menus of the menu bar, or None while the program is not in the
        accessibility tree yet."""
        anwendung = next((a for a in pyatspi.Registry.getDesktop(0)
                          if a is not None and prozessnummer(a) == self.prozess.pid), None)
        for fenster in anwendung or ():
            for teil in fenster or ():
                if teil is not None and teil.getRole() == pyatspi.ROLE_MENU_BAR:
                    return [Menue(m.name, m.getState().contains(pyatspi.STATE_ENABLED), m[0])
                            for m in teil if m is not None and m.childCount]
        return None

    def menue(self, titel, eintrag):
        """Chooses the entry of this text in the menu of this title by keyboard.

        The accessibility tree names the menus and their entries, tells which
        are enabled and which is marked, and where an entry lies on the screen.
        A click opens the first menu with no entry marked, where Down marks the
        first enabled one; Right opens the next enabled menu with its first
        enabled entry marked; Down passes over disabled entries and separators.
        The screen must show the wanted entry marked before Return.
        """
        self.xdotool("mousemove", "--window", self.fenster, 15, self.menuehoehe // 2, "click", 1)

        def erstes_offen():
            menues = self.menueleiste()
            return menues if menues and offene_eintraege(menues[0].aufklapp) is not None else None

        menues = warte(erstes_offen, "das erste Menü ist aufgeklappt", pruefen=self.laeuft)
        gesucht = next((m for m in menues if m.titel == titel), None)
        if gesucht is None or not gesucht.frei:
            raise Fehlschlag("das Menü \u201e%s\u201c ist %s; die Menüleiste hat %s" % (
                titel, "gesperrt" if gesucht else "nicht da",
                aufzaehlung((m.titel, m.frei) for m in menues)))
        rechts = sum(m.frei for m in menues[1:menues.index(gesucht) + 1])
        self.tasten(*(["Right"] * rechts or ["Down"]))

        def mit_markierung():
            eintraege = offene_eintraege(gesucht.aufklapp)
            return eintraege if eintraege and any(e.markiert for e in eintraege) else None

        eintraege = warte(mit_markierung, "das Menü \u201e%s\u201c ist aufgeklappt und ein "
                          "Eintrag markiert" % titel, pruefen=self.laeuft)
        texte = [e.text for e in eintraege]
        if eintrag not in texte or not eintraege[texte.index(eintrag)].frei:
            raise Fehlschlag("der Eintrag \u201e%s\u201c im Menü \u201e%s\u201c ist %s; das "
                             "Menü hat %s" % (eintrag, titel,
                                              "gesperrt" if eintrag in texte else "nicht da",
                                              aufzaehlung((e.text, e.frei) for e in eintraege)))
        # The marked entry is the first enabled one: the one wanted is not before it.
        gewollt = texte.index(eintrag)
        markiert = next(i for i, e in enumerate(eintraege) if e.markiert)
        schritte = sum(e.frei for e in eintraege[markiert + 1:gewollt + 1])
        if schritte:
            self.tasten(*["Down"] * schritte)

        def auf_schirm_markiert():
            jetzt = offene_eintraege(gesucht.aufklapp)
            if not jetzt or len(jetzt) != len(eintraege) or not jetzt[gewollt].markiert:
                return False
            links, oben, _, hoehe = jetzt[gewollt].lage
            return self.x.bildschirmpunkt(links + 4, oben + hoehe // 2) == HERVORGEHOBEN

        warte(auf_schirm_markiert, "der Eintrag \u201e%s\u201c im Menü \u201e%s\u201c ist "
              "markiert" % (eintrag, titel), pruefen=self.laeuft)
        self.tasten("Return")

    # --- windows and boxes -------------------------------------------------

    def dialog(self, name):
        """Waits until the box or dialog of this name is shown and has the focus."""
        d = warte(lambda: self.sichtbar(name), "Fenster \u201e%s\u201c erscheint" % name,
                  pruefen=self.laeuft)
        warte(lambda: self.fokus() == d, "Fenster \u201e%s\u201c hat den Fokus" % name,
              pruefen=self.laeuft)
        return d

    def geschlossen(self, name):
        warte(lambda: not self.sichtbar(name), "Fenster \u201e%s\u201c schließt sich" % name,
              pruefen=self.laeuft)
        self.fokussieren()

    def fokussieren(self):
        """Gives the main window the keyboard focus, as a window manager would
        at start and after a box has closed (without one the focus falls back
        to the root window)."""
        self.xdotool("windowfocus", "--sync", self.fenster)
        warte(lambda: self.fokus() == self.fenster, "Hauptfenster hat den Tastaturfokus",
              pruefen=self.laeuft)

    def ja(self, name):
        """Answers a question box with "Ja": the focus starts on the default
        "Nein", Tab moves it to the only other button."""
        self.dialog(name)
        self.tasten("Tab", "space")
        self.geschlossen(name)

    def datei_waehlen(self, name, pfad):
        """Types a full path into the file dialog's name field and confirms it;
        the path must be new, so that the file's appearing shows the write."""
        if os.path.exists(pfad):
            raise Fehlschlag("%s gibt es schon vor dem Speichern" % pfad)
        self.dialog(name)
        self.tasten("ctrl+a")
        self.tippen(pfad)
        self.tasten("Return")
        self.geschlossen(name)
        warte(lambda: os.path.exists(pfad), "Datei %s geschrieben" % pfad, pruefen=self.laeuft)

    def datei_oeffnen(self, name, pfad, folgt=None):
        """Types a full path of an existing file into the file dialog and
        confirms it. When the dialog `folgt` comes next, it gets the keyboard
        focus (without a window manager nothing else gives it)."""
        self.dialog(name)
        self.tasten("ctrl+a")
        self.tippen(pfad)
        self.tasten("Return")
        if not folgt:
            self.geschlossen(name)
            return
        warte(lambda: not self.sichtbar(name), "Fenster \u201e%s\u201c schließt sich" % name,
              pruefen=self.laeuft)
        d = warte(lambda: self.sichtbar(folgt), "Fenster \u201e%s\u201c erscheint" % folgt,
                  pruefen=self.laeuft)
        self.xdotool("windowfocus", "--sync", d)
        warte(lambda: self.fokus() == d, "Fenster \u201e%s\u201c hat den Fokus" % folgt,
              pruefen=self.laeuft)

    def bild_auf_schirm(self):
        """The picture control as the screen shows it: rgb bytes, row by row."""
        breite, _, rgb = self.x.bildschirm()
        links = self.links + BILD_LINKS
        oben = self.oben + self.menuehoehe + BILD_OBEN
        return b"".join(rgb[((oben + y) * breite + links) * 3:((oben + y) * breite + links + 557) * 3]
                        for y in range(468))

    def bildpunkt_auf_schirm(self, x, y):
        """The colour the screen shows at pixel (x, y) of the picture control."""
        return self.x.bildschirmpunkt(self.links + BILD_LINKS + x,
                                      self.oben + self.menuehoehe + BILD_OBEN + y)

    # --- clipboard -----------------------------------------------------------

    def zwischenablage(self, text):
        """Puts text on the clipboard, owned by xclip until the run ends."""
        self.ablage = subprocess.Popen(["xclip", "-selection", "clipboard", "-quiet"],
                                       env=self.umgebung, stdin=subprocess.PIPE,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.ablage.stdin.write(text.encode())
        self.ablage.stdin.close()

        warte(lambda: self.zwischenablage_text() == text, "Text in der Zwischenablage",
              pruefen=self.laeuft)

    def zwischenablage_text(self, auswahl="clipboard"):
        """The clipboard's text as its owner hands it out, or None; with
        auswahl "primary" the text last selected."""
        r = subprocess.run(["xclip", "-o", "-selection", auswahl], env=self.umgebung,
                           capture_output=True)
        return r.stdout.decode(errors="replace") if r.returncode == 0 else None

    # --- end -----------------------------------------------------------------

    def beenden(self):
        """Closes the program through "Datei" > "Programm beenden" and expects
        a clean exit. With `ungesichert` set the table holds unsaved pairs: the
        question about them comes first and is answered "Nein"."""
        self.menue("Datei", "Programm beenden")
        if self.ungesichert:
            self.dialog(UNGESICHERT)
            self.tasten("alt+n")
        ende = time.monotonic() + WARTEZEIT
        while self.prozess.poll() is None:
            if not self.ungesichert and self.sichtbar(UNGESICHERT):
                raise Fehlschlag("unerwartete Frage \u201e%s\u201c beim Beenden" % UNGESICHERT)
            if time.monotonic() > ende:
                raise Fehlschlag("das Programm endet nicht nach \u201eProgramm beenden\u201c")
            time.sleep(0.1)
        code = self.prozess.returncode
        if code != 0:
            raise Fehlschlag("das Programm endet mit Code %d:\n%s" % (code, self.protokoll_ende()))

    def protokoll_ende(self):
        """The last lines the program wrote (a sanitizer's report, Qt's warnings)."""
        with open(self.protokoll, errors="replace") as f:
            return f.read()[-3000:]

    def abbrechen(self):
        for p in (self.prozess, self.ablage):
            if p and p.poll() is None:
                p.send_signal(signal.SIGKILL)
                p.wait()
