// SPDX-License-Identifier: GPL-3.0-or-later
#include "sitzung/sitzung.h"

#include "sitzung/eingabearten.h"

#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/dateien/csvexport.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/dateinamen.h"
#include "kern/dateien/einstellungen.h"
#include "kern/dateien/listenimport.h"
#include "kern/dateien/messdatei.h"
#include "kern/dateien/textimport.h"
#include "kern/diagramm/beschriftung.h"
#include "kern/tabelle/uebernahme.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The rows (from 1) of pairs with a value that is not a number: the first
// few of them, how many there are, and how many such values they hold.
struct ZeilenOhneZahl {
    std::vector<size_t> erste;
    size_t anzahl = 0;
    size_t werte = 0;
};

ZeilenOhneZahl zeilenOhneZahl(const TabellenTexte& t, size_t n) {
    ZeilenOhneZahl z;
    if (!t.hatNichtEndliche(spalteX) && !t.hatNichtEndliche(spalteY)) return z;
    const auto keineZahl = [&t](int spalte, size_t zeile) {
        const std::optional<double> w = t.wert(spalte, zeile);
        return w && !std::isfinite(*w);
    };
    for (size_t i = 0; i < n; ++i) {
        const size_t werte = keineZahl(spalteX, i + 1) + keineZahl(spalteY, i + 1);
        if (!werte) continue;
        if (z.erste.size() < 5) z.erste.push_back(i + 1);
        ++z.anzahl;
        z.werte += werte;
    }
    return z;
}

// "Zeile 3", "den Zeilen 3 und 7", "den Zeilen 3, 7, 9, 12, 15 und 4 weiteren".
QString zeilenText(const ZeilenOhneZahl& z) {
    if (z.anzahl == 1) return QString("Zeile %1").arg(z.erste[0]);
    QStringList nummern;
    for (size_t zeile : z.erste) nummern << QString::number(zeile);
    const size_t rest = z.anzahl - z.erste.size();
    const QString letzte = rest == 0   ? nummern.takeLast()
                           : rest == 1 ? QString("einer weiteren")
                                       : QString("%1 weiteren").arg(rest);
    return "den Zeilen " + nummern.join(", ") + " und " + letzte;
}

// How many pairs the take-over makes of the table: 0 when it fails.
size_t paareDerUebernahme(const TabellenTexte& tabelle) {
    TMessWerte probe;
    try {
        return WerteAusTabelle(tabelle, probe).erfolgreich ? probe.X.size() : 0;
    } catch (const Gleitkommafehler&) {
        return 0; // the take-over ends with this error
    } catch (const Datenfehler&) {
        return 0; // a bad uncertainty
    }
}

// The folder key of a dialog that opens or saves the user's work (data or
// project), not a picture or an export.
bool offeneArt(const char* schluessel) {
    const std::string_view s = schluessel;
    if (s == ordnerSchluessel::datenSchreiben || s == ordnerSchluessel::projektSchreiben)
        return true;
    for (const Eingabeart& art : eingabearten())
        if (s == art.ordner) return true;
    return false;
}

} // namespace

std::optional<std::string> Sitzung::dateiWaehlen(DateiDialogZustand& d, bool speichern,
                                                 const char* schluessel, const char* endung,
                                                 const char* filter, const char* titel,
                                                 const std::vector<std::string>& auchEndungen) {
    const auto ordner =
        einstellungsDatei.empty() ? std::nullopt : ordnerLesen(einstellungsDatei, schluessel);
    if (ordner) d.anfangsordner = QString::fromStdString(*ordner);
    d.standardEndung = endung;
    d.filter = filter;
    d.titel = titel;
    // The name chosen before, by whichever command, is offered as a file of
    // this dialog's own kind: never a picture's name for the measurement file.
    if (speichern) {
        std::vector<std::string> endungen{endung};
        endungen.insert(endungen.end(), auchEndungen.begin(), auchEndungen.end());
        d.dateiname =
            QString::fromStdString(vorgeschlagenerName(d.dateiname.toStdString(), endungen));
    }
    const std::optional<QString> wahl = rueckfragen.dateiWaehlen(d, speichern);
    if (!wahl) return {};
    // An existing file chosen to be opened is taken as it is named.
    const bool vorhanden = !speichern && QFileInfo::exists(*wahl);
    d.dateiname =
        vorhanden ? *wahl : QString::fromStdString(mitEndung(wahl->toStdString(), endung));
    return d.dateiname.toStdString();
}

std::optional<std::string> Sitzung::oeffnenWaehlen(const Eingabeart& art) {
    return dateiWaehlen(OpenDialog1, false, art.ordner, art.endungen.front().c_str(), art.filter,
                        art.titel);
}

void Sitzung::ordnerMerken(const char* schluessel, const DateiDialogZustand& d) {
    if (einstellungsDatei.empty()) return;
    // The command is done by now: the folder not remembered is only said.
    mitFehlerbericht(rueckfragen, [&] {
        ordnerSpeichern(einstellungsDatei, schluessel, d.dateiname.toStdString());
        if (offeneArt(schluessel)) zuletztEintragen(d.dateiname.toStdString());
    });
}

namespace {

bool gleich(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool gleicheMesswerte(const TMessWerte& a, const TMessWerte& b) {
    return gleich(a.X, b.X) && gleich(a.Y, b.Y) && gleich(a.DX, b.DX) && gleich(a.DY, b.DY);
}

} // namespace

bool Sitzung::tabelleWeichtAb() const {
    if (tabelle.letzteZeile() == 0) return false; // an empty table shows nothing else
    TMessWerte probe;
    try {
        if (!WerteAusTabelle(tabelle, probe).erfolgreich) return true;
    } catch (const Fehler&) {
        return true; // an overflow or a bad uncertainty
    }
    return !gleicheMesswerte(probe, z.MessWerte);
}

size_t Sitzung::paareBisZeile() const {
    const size_t n = z.MessWerte.X.size();
    TMessWerte probe;
    try {
        const UebernahmeErgebnis e = WerteAusTabelle(tabelle, probe);
        return e.erfolgreich && gleicheMesswerte(probe, z.MessWerte) ? e.bisZeile : n;
    } catch (const Fehler&) {
        return n;
    }
}

bool Sitzung::speichernMitFragen(std::optional<Uebernahme>& uebernahme) {
    if (tabelleWeichtAb()) {
        const Rueckfragen::Antwort a = rueckfragen.frageJaNeinAbbrechen(
            "Daten speichern", "Die Tabelle zeigt andere Werte als die zuletzt übernommenen.\n"
                               "Sollen die Werte der Tabelle zuerst übernommen werden?\n"
                               "(Nein speichert die zuletzt übernommenen Werte.)");
        if (a == Rueckfragen::Antwort::Abbrechen) return false;
        if (a == Rueckfragen::Antwort::Ja) {
            uebernahme = uebernehmen();
            if (uebernahme->uebergang != Uebergang::Bereit) return false;
        }
    }
    const TMessWerte& m = z.MessWerte;
    if (m.X.empty()) {
        rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Daten speichern",
                            "Es gibt keine Wertepaare zu speichern: übernommen ist keines.\n"
                            "Übernehmen Sie die Werte der Tabelle zuerst mit "
                            "[Werte übernehmen].");
        return false;
    }
    // The measurement file holds pairs only: the uncertainties go only with the user's word.
    if ((!m.DY.empty() || !m.DX.empty() || tabelle.hatUnsicherheiten()) &&
        !rueckfragen.frageJaNein("Daten speichern",
                                 "Eine Messwertedatei (.mew) speichert nur die Wertepaare x und y; "
                                 "die Unsicherheiten Δy und Δx der Tabelle gehen darin "
                                 "verloren.\nUm sie zu behalten, speichern Sie mit „Projekt "
                                 "speichern“.\n\nTrotzdem nur die Wertepaare speichern?"))
        return false;
    const auto name = dateiWaehlen(SaveDialog1, true, ordnerSchluessel::datenSchreiben, "mew",
                                   "Messwerte (*.mew)|*.MEW", "Messwertedatei speichern");
    if (!name) return false;
    messdateiSpeichern(*name, z.MessWerte);
    m_ungesichert = tabelleWeichtAb();
    ordnerMerken(ordnerSchluessel::datenSchreiben, SaveDialog1);
    return true;
}

std::optional<Uebernahme> Sitzung::speichern() {
    std::optional<Uebernahme> u;
    speichernMitFragen(u);
    return u;
}

bool Sitzung::aenderungenSichern() {
    // With a project open, "Ja" saves the project without a dialog.
    const bool projekt = !projektDatei.empty();
    if (!(projekt ? projektUngesichert() : ungesicherteAenderungen())) return true;
    const QString was = projekt ? "Das Projekt " +
                                      QFileInfo(QString::fromStdString(projektDatei)).fileName() +
                                      " enthält Änderungen, die noch nicht gespeichert sind.\n"
                                : QString("Die Tabelle enthält Werte, die noch nicht gespeichert "
                                          "sind.\n");
    switch (rueckfragen.frageJaNeinAbbrechen("Ungesicherte Änderungen",
                                             was + "Sollen sie zuerst gespeichert werden?")) {
    case Rueckfragen::Antwort::Nein:
        return true;
    case Rueckfragen::Antwort::Abbrechen:
        return false;
    case Rueckfragen::Antwort::Ja:
        break;
    }
    if (projekt) return projektSpeichern();
    std::optional<Uebernahme> u;
    const bool gespeichert = speichernMitFragen(u);
    if (u && innereUebernahme) innereUebernahme(*u);
    return gespeichert;
}

namespace {

// A cancelled load or import leaves the table and the state as they were.
Uebernahme abgebrochen() {
    Uebernahme u;
    u.abgebrochen = true;
    return u;
}

} // namespace

Uebernahme Sitzung::laden() {
    const Eingabeart& art = eingabeartVon(&Sitzung::laden);
    const auto name = oeffnenWaehlen(art);
    if (!name) return abgebrochen();
    messdateiEintragen(*name);
    ladeWarnungen();
    const Uebernahme u = uebernehmen();
    ordnerMerken(art.ordner, OpenDialog1);
    return u;
}

Uebernahme Sitzung::ladenAus(const std::string& pfad) {
    messdateiEintragen(pfad);
    ladeWarnungen();
    return uebernehmen();
}

void Sitzung::messdateiEintragen(const std::string& pfad) {
    // A large file takes a while: say how far it is.
    MessdateiInhalt d = messdateiLesen(pfad, [this](std::uint64_t gelesen, std::uint64_t gesamt) {
        if (fortschritt && gesamt > (std::uint64_t(4) << 20))
            fortschritt(static_cast<int>(100 * gelesen / gesamt));
    });
    const size_t n = d.x.size();
    // A measurement file holds pairs only: no uncertainty of the table before stays.
    tabelle.spalteLeeren(spalteDY);
    tabelle.spalteLeeren(spalteDX);
    // The table takes the numbers as they are read; the texts are made for
    // the rows on screen only.
    tabelle.spalteSetzen(spalteX, std::move(d.x), 3);
    tabelle.spalteSetzen(spalteY, std::move(d.y), 3);
    tabelleGeaendert();
    neueDaten();
    m_restBytes = d.restBytes;
    m_geladenePaare = n;
    m_ungesichert = false;
}

void Sitzung::neueDaten() {
    // The title names a work: data loaded or imported without a project are a
    // new one. In a project they replace its data, and its title stays.
    if (projektDatei.empty()) z.Diagramm.Titel.clear();
}

void Sitzung::ladeWarnungen() {
    // NAN and INF are shown as such in the table, and the take-over counts
    // each column's numbers only down to the first of them: say which rows
    // hold them and how many pairs the take-over will take.
    const ZeilenOhneZahl ohneZahl = zeilenOhneZahl(tabelle, m_geladenePaare);
    if (ohneZahl.anzahl) {
        const size_t paare = paareDerUebernahme(tabelle);
        const QString werte = ohneZahl.werte == 1
                                  ? QString("einen Wert, der keine Zahl ist")
                                  : QString("%1 Werte, die keine Zahlen sind").arg(ohneZahl.werte);
        const QString folge = paare == 0 ? QString("Deshalb wird nichts übernommen.")
                              : paare == 1
                                  ? QString("Übernommen wird nur das Paar davor.")
                                  : QString("Übernommen werden nur die %1 Paare davor.").arg(paare);
        m_abbruchGemeldet = true;
        rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Daten laden",
                            "Die Datei enthält " + werte + " (NAN oder INF), in " +
                                zeilenText(ohneZahl) + ". " + folge);
    }
    if (m_restBytes) {
        rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Daten laden",
                            QString("Die Datei endet mit einem unvollständigen Datensatz "
                                    "(%1 Bytes); er wurde nicht geladen.")
                                .arg(m_restBytes));
    }
}

Uebernahme Sitzung::casioImportieren() {
    const Eingabeart& art = eingabeartVon(&Sitzung::casioImportieren);
    const auto name = oeffnenWaehlen(art);
    if (!name) return abgebrochen();
    listeEintragen(*name);
    const Uebernahme u = uebernehmen();
    ordnerMerken(art.ordner, OpenDialog1);
    return u;
}

Uebernahme Sitzung::casioImportierenAus(const std::string& pfad) {
    listeEintragen(pfad);
    return uebernehmen();
}

void Sitzung::listeEintragen(const std::string& pfad) {
    std::string bytes;
    dateiLesen(pfad, bytes); // a file that cannot be read reads as empty
    // Values are collected and written to the table at the end, or when
    // an error stops the import, so the table is told once.
    std::vector<std::pair<std::pair<int, size_t>, double>> werte;
    auto eintragen = [&] {
        for (const auto& [zelle, wert] : werte)
            tabelle.setzeZahl(zelle.first, zelle.second, wert, 4);
        if (!werte.empty()) {
            m_ungesichert = false;
            neueDaten();
        }
        tabelleGeaendert();
    };
    try {
        listenImport(
            bytes,
            [this] {
                rueckfragen.meldung(Rueckfragen::Symbol::Keins, "Fehler beim Öffnen",
                                    "Kein gültiges Datenformat - Andere Datei öffnen!");
                // The user picks another file; that import runs in full,
                // and this one goes on afterwards.
                const Uebernahme innen = casioImportieren();
                if (innereUebernahme) innereUebernahme(innen);
            },
            [&](int spalte, size_t zeile, double wert) {
                werte.push_back({{spalte, zeile}, wert});
            });
    } catch (...) {
        eintragen();
        throw;
    }
    eintragen();
}

Uebernahme Sitzung::textImportieren() {
    const Eingabeart& art = eingabeartVon(&Sitzung::textImportieren);
    const auto name = oeffnenWaehlen(art);
    if (!name || !textEintragen(*name)) return abgebrochen();
    const Uebernahme u = uebernehmen();
    ordnerMerken(art.ordner, OpenDialog1);
    return u;
}

Uebernahme Sitzung::textImportierenAus(const std::string& pfad) {
    if (!textEintragen(pfad)) return abgebrochen();
    return uebernehmen();
}

bool Sitzung::textEintragen(const std::string& pfad) try {
    // Read a block at a time: only the start that tells the structure is held.
    const auto quelle = dateiQuelle(pfad);
    if (!quelle) throw Dateifehler("Datei " + pfad + " kann nicht gelesen werden");
    const TextDatei datei = textDateiLesen(quelle);
    const std::vector<size_t> zahlen = datei.zahlenSpalten();
    size_t x = zahlen[0], y = zahlen[1], dy = keineSpalte, dx = keineSpalte;
    if ((datei.numerischeSpalten > 2 || rueckfragen.spaltenVorgegeben()) &&
        !rueckfragen.spaltenMitUnsicherheiten(datei, x, y, dy, dx))
        return false;
    for (const size_t s : {x, y, dy, dx})
        if (s != keineSpalte)
            if (const std::string mangel = spaltenMangel(datei, s); !mangel.empty())
                throw Datenfehler(mangel);
    const bool gross = datei.umfang() > (size_t(8) << 20);
    TextPaare p = textWerte(
        datei, x, y,
        [this, gross](size_t gelesen, size_t gesamt) {
            if (gross && fortschritt && gesamt)
                fortschritt(static_cast<int>(100 * gelesen / gesamt));
        },
        dy, dx);
    // The pairs replace the whole table: no old pair mixes in below them.
    // The table takes the numbers as they are; texts are made for the rows on screen.
    tabelle = TabellenTexte();
    tabelle.spalteSetzen(spalteX, std::move(p.x), 3);
    tabelle.spalteSetzen(spalteY, std::move(p.y), 3);
    tabelle.spalteSetzen(spalteDY, std::move(p.dy), 3);
    tabelle.spalteSetzen(spalteDX, std::move(p.dx), 3);
    m_ungesichert = false;
    tabelleGeaendert();
    neueDaten();
    // A caption is one line of characters a picture can hold.
    const auto name = [&](size_t s) {
        return s < datei.namen.size() ? ohneSteuerzeichen(datei.namen[s]) : std::string();
    };
    if (!name(x).empty()) z.Diagramm.XBeschriftung = name(x);
    if (!name(y).empty()) z.Diagramm.YBeschriftung = name(y);
    if (p.uebersprungen) {
        rueckfragen.meldung(
            Rueckfragen::Symbol::Hinweis, "Import Text/CSV",
            QString("%1 Zeilen ohne Zahlenpaar wurden übersprungen, zuerst Zeile %2:\n%3")
                .arg(p.uebersprungen)
                .arg(p.ersteUebersprungeneZeile)
                .arg(QString::fromStdString(p.ersteUebersprungene)));
    }
    return true;
} catch (const std::bad_alloc&) {
    // Before "std::bad_alloc." could reach the user.
    const auto groesse = QFileInfo(QString::fromStdString(pfad)).size();
    throw Datenfehler(
        speicherMangel(pfad, static_cast<std::uintmax_t>(std::max<qint64>(groesse, 0))));
}

void Sitzung::exportieren() {
    SaveDialog1.filterNummer = 0;
    const std::string filter =
        std::string(csvDialektNamen[0]) + "|*.csv|" + csvDialektNamen[1] + "|*.csv";
    const auto name = dateiWaehlen(SaveDialog1, true, ordnerSchluessel::csv, "csv", filter.c_str(),
                                   "Daten exportieren (CSV)");
    if (!name) return;
    const CsvDialekt dialekt = SaveDialog1.filterNummer == 1 ? CsvDialekt::KommaDezimalpunkt
                                                             : CsvDialekt::SemikolonDezimalkomma;
    csvSpeichern(*name, z.MessWerte, z.Diagramm.XBeschriftung, z.Diagramm.YBeschriftung, dialekt);
    ordnerMerken(ordnerSchluessel::csv, SaveDialog1);
}

std::optional<Uebernahme> Sitzung::dateiOeffnen(const std::string& pfad) {
    if (const Eingabeart* art = eingabeart(pfad)) {
        const Uebernahme u = (this->*art->befehlAus)(pfad);
        if (!u.abgebrochen) zuletztMerken(pfad);
        return u;
    }
    std::vector<std::string> arten;
    for (const Eingabeart& art : eingabearten()) {
        std::string muster;
        for (const std::string& e : art.endungen) muster += (muster.empty() ? "*." : ", *.") + e;
        arten.push_back(std::string(art.name) + " (" + muster + ")");
    }
    rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Datei öffnen",
                        "Diese Datei kann nicht geöffnet werden: " + QString::fromStdString(pfad) +
                            "\nGeöffnet werden " +
                            QString::fromStdString(aufzaehlung(arten, "und")) + ".");
    return {};
}
