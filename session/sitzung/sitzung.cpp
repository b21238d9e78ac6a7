#include "sitzung/sitzung.h"

#include "base/fehler.h"
#include "base/zahltexte.h"
#include "files/bildexport.h"
#include "files/csvexport.h"
#include "files/dateien.h"
#include "files/einstellungen.h"
#include "files/listenimport.h"
#include "files/messdatei.h"
#include "files/textimport.h"
#include "files/zitat.h"
#include "regression/heapsort.h"
#include "table/einfuegeblock.h"
#include "table/uebernahme.h"

#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// A name typed without extension gets the command's default extension.
std::string mitEndung(std::string name, const char* endung) {
    if (nameVon(name).find('.') == std::string::npos) name += std::string(".") + endung;
    return name;
}

// The rows (from 1) of pairs with a value that is not a number: the first
// few of them, how many there are, and how many such values they hold.
struct ZeilenOhneZahl {
    std::vector<size_t> erste;
    size_t anzahl = 0;
    size_t werte = 0;
};

ZeilenOhneZahl zeilenOhneZahl(const std::vector<double>& x, const std::vector<double>& y) {
    ZeilenOhneZahl z;
    for (size_t i = 0; i < x.size(); ++i) {
        const size_t werte = !std::isfinite(x[i]) + !std::isfinite(y[i]);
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
    }
}

} // namespace

void fehlerBerichtZeigen(Rueckfragen& rueckfragen, const std::exception& fehler) {
    rueckfragen.meldung(Rueckfragen::Symbol::Stopp, "Kurvalo",
                        QString::fromUtf8(berichtText(fehler.what())));
}

Sitzung::Sitzung(Arbeitszustand& zustand, Rueckfragen& r) : z(zustand), rueckfragen(r) {}

void Sitzung::tabelleGeaendert() {
    if (tabelleNeu) tabelleNeu();
}

void Sitzung::FormActivate(const SchriftInfo& schrift) {
    z.Hinweise = hinweisTexte();
    z.Diagramm = DiagrammEinstellungen{};
    z.Diagramm.Schrift = schrift;
    z.Tabelle.KommastellenX = 3;
    z.Tabelle.KommastellenY = 3;
}

// --- The value table ---

namespace {

QString zellenText(std::string_view t) {
    return t.empty() ? QString("leer")
                     : "„" + QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())) + "“";
}

// Which row stopped the take-over, what it holds and what is left out.
QString abbruchText(const UebernahmeAbbruch& a) {
    const QString nicht = a.letzteZahlZeile > a.zeile
                              ? QString("Die Zeilen %1 bis %2 werden nicht übernommen")
                                    .arg(a.zeile)
                                    .arg(a.letzteZahlZeile)
                              : QString("Zeile %1 wird nicht übernommen").arg(a.zeile);
    const QString uebernommen = a.zeile <= 1 ? QString("es wird kein Paar übernommen.")
                                : a.zeile == 2
                                    ? QString("übernommen wird nur das Paar der Zeile 1.")
                                    : QString("übernommen werden die Paare der "
                                              "Zeilen 1 bis %1.")
                                          .arg(a.zeile - 1);
    return QString("In Zeile %1 steht keine Zahl (x: %2, y: %3).\n%4; ")
               .arg(a.zeile)
               .arg(zellenText(a.xText), zellenText(a.yText), nicht) +
           uebernommen;
}

} // namespace

Uebernahme Sitzung::ButtonOKClick() {
    fitTexte.reset();
    const bool gemeldet = std::exchange(m_abbruchGemeldet, false);
    const UebernahmeErgebnis e = WerteAusTabelle(tabelle, z.MessWerte);
    if (e.abbruch && !gemeldet)
        rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Werte übernehmen",
                            abbruchText(*e.abbruch));
    if (e.erfolgreich) return {Uebergang::Bereit, e.freigabe};
    rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Datenfehler",
                        "Sie haben entweder keine Werte \r\neingegeben oder die Anzahl der\r\n"
                        "x- und y-Werte ist unterschiedlich");
    return {Uebergang::Eingabe, {}};
}

std::optional<Uebergang> Sitzung::Lschen1Click() {
    // The question says how much goes: every row that holds a text.
    const size_t n = tabelle.belegteZeilen();
    const QString wieviel = n == 0 ? QString("Die Tabelle ist leer.")
                            : n == 1
                                ? QString("Das eine Wertepaar der Tabelle wird gelöscht.")
                                : QString("Alle %1 Wertepaare der Tabelle werden gelöscht.").arg(n);
    if (!rueckfragen.frageJaNein("Löschen der Daten",
                                 "Sollen die Daten wirklich gelöscht werden?\n" + wieviel))
        return {};
    // Every row that holds a text, also those below the rows on screen.
    tabelle = TabellenTexte();
    m_ungesichert = false;
    tabelleGeaendert();
    return Uebergang::Eingabe;
}

std::optional<Uebernahme> Sitzung::ZeileLschen1Click(size_t zeile) {
    // The pair as the table shows it, so the user sees what goes.
    const auto gezeigt = [this, zeile](int spalte) {
        const std::string_view t = tabelle.text(spalte, zeile);
        return t.empty() ? QString("(leer)")
                         : QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    };
    if (!rueckfragen.frageJaNein(
            "Datenpaar löschen",
            "Soll das ausgewählte Datenpaar wirklich gelöscht werden?\n" +
                QString("Zeile %1: x = %2, y = %3").arg(zeile).arg(gezeigt(0), gezeigt(1))))
        return {};
    tabelle.zeileEntfernen(zeile);
    m_ungesichert = true;
    tabelleGeaendert();
    return ButtonOKClick();
}

void Sitzung::Sortieren1Click() {
    HeapSort(z.MessWerte);
    TabelleFormat(z.Tabelle.KommastellenX, z.Tabelle.KommastellenY);
    if (z.MessWerte.X.size() > 1) m_ungesichert = true;
}

// The cells keep the exact numbers; the decimals only change what they show.
void Sitzung::TabelleFormat(int KommastellenX, int KommastellenY) {
    const TMessWerte& m = z.MessWerte;
    const size_t n = m.X.size();
    tabelle.reserviere(n);
    for (size_t i = 0; i < n; ++i) {
        tabelle.setzeWert(0, i + 1, m.X[i], ZahlFest(m.X[i], 8, KommastellenX));
        tabelle.setzeWert(1, i + 1, m.Y[i], ZahlFest(m.Y[i], 8, KommastellenY));
    }
    tabelleGeaendert();
}

// --- Regression and diagram ---

ModellTexte Sitzung::RegressionsAufruf(int tag) {
    const std::optional<Modell> modell = modellAusTag(tag);
    if (!modell) throw Datenfehler("Es gibt kein Regressionsmodell " + std::to_string(tag));
    const double r = modellRechnen(*modell, z.MessWerte, z.Fit);
    const ModellTexte texte = modellTexte(*modell, z.Fit, r);
    z.Fit.RegTyp = tag;
    fitTexte = texte;
    return texte;
}

FitDetails Sitzung::Details() const {
    return fitDetails(z.Fit, z.MessWerte.X, z.MessWerte.Y);
}

PlotGeometrie Sitzung::WertePlotten(int W, int H) {
    DiagrammEinstellungen& d = z.Diagramm;
    const PlotGeometrie g = plotGeometrie(z.MessWerte, W, H, d.SkalAutomatisch, d.XSkal, d.YSkal);
    z.Rahmen = g.rahmen;
    d.XSkal = g.XSkal;
    d.YSkal = g.YSkal;
    return g;
}

std::vector<KurvenPunkt> Sitzung::Ausgleichskurve(int W, int H) const {
    return kurvenPunkte(z.Fit, z.Rahmen, W, H);
}

Zeichnung Sitzung::WerteZeichnen(int W, int H) {
    return plotZeichnung(WertePlotten(W, H), z.MessWerte, z.Diagramm, W, H);
}

Zeichnung Sitzung::KurveZeichnen(int W, int H) const {
    return kurvenZeichnung(Ausgleichskurve(W, H), z.Diagramm.FarbeK);
}

// --- Files ---

std::optional<std::string> Sitzung::dateiWaehlen(DateiDialogZustand& d, bool speichern,
                                                 const char* schluessel, const char* endung,
                                                 const char* filter, const char* titel) {
    const auto ordner =
        einstellungsDatei.empty() ? std::nullopt : ordnerLesen(einstellungsDatei, schluessel);
    if (ordner) d.anfangsordner = QString::fromStdString(*ordner);
    d.standardEndung = endung;
    d.filter = filter;
    d.titel = titel;
    const std::optional<QString> wahl = rueckfragen.dateiWaehlen(d, speichern);
    if (!wahl) return {};
    // An existing file chosen to be opened is taken as it is named.
    const bool vorhanden = !speichern && QFileInfo::exists(*wahl);
    d.dateiname =
        vorhanden ? *wahl : QString::fromStdString(mitEndung(wahl->toStdString(), endung));
    return d.dateiname.toStdString();
}

void Sitzung::ordnerMerken(const char* schluessel, const DateiDialogZustand& d) {
    if (einstellungsDatei.empty()) return;
    // The command is done by now: the folder not remembered is only said.
    mitFehlerbericht(rueckfragen, [&] {
        ordnerSpeichern(einstellungsDatei, schluessel, d.dateiname.toStdString());
    });
}

bool Sitzung::tabelleWeichtAb() const {
    if (tabelle.letzteZeile() == 0) return false; // an empty table shows nothing else
    TMessWerte probe;
    try {
        if (!WerteAusTabelle(tabelle, probe).erfolgreich) return true;
    } catch (const Gleitkommafehler&) {
        return true;
    }
    const auto gleich = [](const std::vector<double>& a, const std::vector<double>& b) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
    };
    return !gleich(probe.X, z.MessWerte.X) || !gleich(probe.Y, z.MessWerte.Y);
}

bool Sitzung::speichern(std::optional<Uebernahme>& uebernahme) {
    if (tabelleWeichtAb()) {
        const Rueckfragen::Antwort a = rueckfragen.frageJaNeinAbbrechen(
            "Daten speichern", "Die Tabelle zeigt andere Werte als die zuletzt übernommenen.\n"
                               "Sollen die Werte der Tabelle zuerst übernommen werden?\n"
                               "(Nein speichert die zuletzt übernommenen Werte.)");
        if (a == Rueckfragen::Antwort::Abbrechen) return false;
        if (a == Rueckfragen::Antwort::Ja) {
            uebernahme = ButtonOKClick();
            if (uebernahme->uebergang != Uebergang::Bereit) return false;
        }
    }
    const auto name = dateiWaehlen(SaveDialog1, true, ordnerSchluessel::datenSchreiben, "mew",
                                   "Messwerte (*.mew)|*.MEW", "Messwertedatei speichern");
    if (!name) return false;
    messdateiSpeichern(*name, z.MessWerte);
    m_ungesichert = tabelleWeichtAb();
    ordnerMerken(ordnerSchluessel::datenSchreiben, SaveDialog1);
    return true;
}

std::optional<Uebernahme> Sitzung::Datenspeichern1Click() {
    std::optional<Uebernahme> u;
    speichern(u);
    return u;
}

bool Sitzung::aenderungenSichern() {
    if (!ungesicherteAenderungen()) return true;
    switch (rueckfragen.frageJaNeinAbbrechen(
        "Ungesicherte Änderungen", "Die Tabelle enthält Werte, die noch nicht gespeichert sind.\n"
                                   "Sollen sie zuerst gespeichert werden?")) {
    case Rueckfragen::Antwort::Nein:
        return true;
    case Rueckfragen::Antwort::Abbrechen:
        return false;
    case Rueckfragen::Antwort::Ja:
        break;
    }
    std::optional<Uebernahme> u;
    const bool gespeichert = speichern(u);
    if (u && innereUebernahme) innereUebernahme(*u);
    return gespeichert;
}

Uebernahme Sitzung::Datenladen1Click() {
    const auto name = dateiWaehlen(OpenDialog1, false, ordnerSchluessel::datenLesen, "mew",
                                   "Messwerte (*.mew)|*.mew", "Messwertedatei öffnen");
    if (name) {
        messdateiEintragen(*name);
        ladeWarnungen();
    }
    const Uebernahme u = ButtonOKClick();
    if (name) ordnerMerken(ordnerSchluessel::datenLesen, OpenDialog1);
    return u;
}

Uebernahme Sitzung::datenLaden(const std::string& pfad) {
    messdateiEintragen(pfad);
    ladeWarnungen();
    return ButtonOKClick();
}

void Sitzung::messdateiEintragen(const std::string& pfad) {
    MessdateiInhalt d = messdateiLesen(pfad);
    const size_t n = d.x.size();
    tabelle.reserviere(n);
    for (size_t i = 0; i < n; ++i) {
        tabelle.setzeWert(0, i + 1, d.x[i], ZahlFest(d.x[i], 8, 3));
        tabelle.setzeWert(1, i + 1, d.y[i], ZahlFest(d.y[i], 8, 3));
        // A large file takes seconds: say how far it is.
        if ((i & 0xFFFF) == 0xFFFF && n > 0x40000 && fortschritt)
            fortschritt(static_cast<int>(100 * i / n));
    }
    tabelleGeaendert();
    z.MessWerte.X = std::move(d.x);
    z.MessWerte.Y = std::move(d.y);
    m_restBytes = d.restBytes;
    m_ungesichert = false;
}

void Sitzung::ladeWarnungen() {
    // NAN and INF are shown as such in the table, and the take-over counts
    // each column's numbers only down to the first of them: say which rows
    // hold them and how many pairs the take-over will take.
    const ZeilenOhneZahl ohneZahl = zeilenOhneZahl(z.MessWerte.X, z.MessWerte.Y);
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

Uebernahme Sitzung::ImportCasio1Click() {
    const auto name =
        dateiWaehlen(OpenDialog1, false, ordnerSchluessel::casio, "cat",
                     "Casio CAT-Dateien (*.cat)|*.CAT", "Import aus einer Casio-Datei");
    if (name) listeEintragen(*name);
    const Uebernahme u = ButtonOKClick();
    if (name) ordnerMerken(ordnerSchluessel::casio, OpenDialog1);
    return u;
}

Uebernahme Sitzung::casioImportieren(const std::string& pfad) {
    listeEintragen(pfad);
    return ButtonOKClick();
}

void Sitzung::listeEintragen(const std::string& pfad) {
    std::string bytes;
    dateiLesen(pfad, bytes); // a file that cannot be read reads as empty
    // Values are collected and written to the table at the end, or when
    // an error stops the import, so the table is told once.
    std::vector<std::pair<std::pair<int, size_t>, double>> werte;
    auto eintragen = [&] {
        for (const auto& [zelle, wert] : werte)
            tabelle.setzeWert(zelle.first, zelle.second, wert, ZahlFest(wert, 8, 4));
        if (!werte.empty()) m_ungesichert = false;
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
                const Uebernahme innen = ImportCasio1Click();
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

Uebernahme Sitzung::ImportText1Click() {
    const auto name = dateiWaehlen(OpenDialog1, false, ordnerSchluessel::text, "csv",
                                   "Text und CSV (*.csv;*.txt;*.tsv;*.dat)|*.csv;*.txt;*.tsv;*.dat",
                                   "Import aus einer Text- oder CSV-Datei");
    const bool eingetragen = name && textEintragen(*name);
    const Uebernahme u = ButtonOKClick();
    if (eingetragen) ordnerMerken(ordnerSchluessel::text, OpenDialog1);
    return u;
}

Uebernahme Sitzung::textImportieren(const std::string& pfad) {
    textEintragen(pfad);
    return ButtonOKClick();
}

bool Sitzung::textEintragen(const std::string& pfad) try {
    std::string bytes;
    if (!dateiLesen(pfad, bytes)) throw Dateifehler("Datei " + pfad + " kann nicht gelesen werden");
    const TextDatei datei = textDateiLesen(bytes);
    bytes = std::string(); // the text lives on in `datei`
    const std::vector<size_t> zahlen = datei.zahlenSpalten();
    size_t x = zahlen[0], y = zahlen[1];
    if ((datei.numerischeSpalten > 2 || rueckfragen.spaltenVorgegeben()) &&
        !rueckfragen.spaltenWaehlen(datei, x, y))
        return false;
    for (const size_t s : {x, y})
        if (const std::string mangel = spaltenMangel(datei, s); !mangel.empty())
            throw Datenfehler(mangel);
    const bool gross = datei.text.size() > (size_t(8) << 20);
    const TextPaare p = textPaare(datei, x, y, [this, gross](size_t gelesen, size_t gesamt) {
        if (gross && fortschritt && gesamt) fortschritt(static_cast<int>(100 * gelesen / gesamt));
    });
    // The pairs replace the whole table: no old pair mixes in below them.
    tabelle = TabellenTexte();
    tabelle.reserviere(p.anzahl());
    for (size_t i = 0; i < p.anzahl(); ++i) {
        tabelle.setzeWert(0, i + 1, p.x[i], ZahlFest(p.x[i], 8, 3));
        tabelle.setzeWert(1, i + 1, p.y[i], ZahlFest(p.y[i], 8, 3));
    }
    m_ungesichert = false;
    tabelleGeaendert();
    const auto name = [&](size_t s) {
        return s < datei.namen.size() ? datei.namen[s] : std::string();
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

void Sitzung::DatenExportieren1Click() {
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
    std::string endung = QFileInfo(QString::fromStdString(pfad)).suffix().toLower().toStdString();
    if (endung == "mew") return datenLaden(pfad);
    if (endung == "cat") return casioImportieren(pfad);
    if (endung == "csv" || endung == "txt" || endung == "tsv" || endung == "dat")
        return textImportieren(pfad);
    rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Datei öffnen",
                        "Diese Datei kann nicht geöffnet werden: " + QString::fromStdString(pfad) +
                            "\nGeöffnet werden Messwerte (*.mew), Casio-Listen (*.cat) und "
                            "Text- und CSV-Dateien (*.csv, *.txt, *.tsv, *.dat).");
    return {};
}

// --- Paste and copy ---

std::optional<Uebergang> Sitzung::einfuegen(size_t zeile, int spalte, std::string_view text) {
    EinfuegeBlock b;
    try {
        b = einfuegeBlock(text);
        if (spalte + b.spalten > 2)
            throw Datenfehler("Zwei Spalten werden ab der x-Spalte eingefügt.");
    } catch (const Datenfehler& f) {
        rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Einfügen",
                            "Es wurde nichts eingefügt. " + QString::fromUtf8(f.what()));
        return {};
    }
    // Pasted numbers show like loaded ones and keep their exact values.
    for (size_t i = 0; i < b.werte.size(); ++i)
        for (size_t s = 0; s < b.spalten; ++s)
            tabelle.setzeWert(spalte + static_cast<int>(s), zeile + i, b.werte[i][s],
                              ZahlFest(b.werte[i][s], 8, 3));
    // A header pasted at the top names the axes, as the text import does.
    if (zeile == 1) {
        for (size_t s = 0; s < b.spalten && s < b.namen.size(); ++s) {
            const std::string name = QString::fromStdString(b.namen[s]).trimmed().toStdString();
            if (name.empty()) continue;
            (spalte + s == 0 ? z.Diagramm.XBeschriftung : z.Diagramm.YBeschriftung) = name;
        }
    }
    m_ungesichert = true;
    tabelleGeaendert();
    return Uebergang::Getippt;
}

std::string Sitzung::kopieren(size_t vonZeile, size_t bisZeile, int vonSpalte,
                              int bisSpalte) const {
    std::string aus;
    for (size_t r = vonZeile; r <= bisZeile; ++r) {
        for (int s = vonSpalte; s <= bisSpalte; ++s) {
            if (s > vonSpalte) aus += '\t';
            // The exact number, not the rounded text the cell shows.
            const std::optional<double> w = tabelle.wert(s, r);
            if (w && std::isfinite(*w))
                aus += genauerText(*w);
            else
                aus += tabelle.text(s, r);
        }
        aus += '\n';
    }
    return aus;
}

namespace {

// The save dialog of each picture format.
struct BildDialog {
    const char* schluessel;
    const char* endung;
    const char* filter;
    const char* titel;
};

BildDialog bildDialog(Bildformat format) {
    namespace o = ordnerSchluessel;
    switch (format) {
    case Bildformat::Jpeg:
        return {o::jpg, "jpg", "JPEG-Dateien (*.jpg)|*.JPG", "JPEG Datei exportieren"};
    case Bildformat::Bmp:
        return {o::bmp, "bmp", "BMP-Dateien (*.bmp)|*.BMP", "BMP Datei exportieren"};
    case Bildformat::Png:
        return {o::png, "png", "PNG-Dateien (*.png)|*.PNG", "PNG Datei exportieren"};
    case Bildformat::Svg:
        return {o::svg, "svg", "SVG-Dateien (*.svg)|*.SVG", "SVG Datei exportieren"};
    case Bildformat::Pdf:
        return {o::pdf, "pdf", "PDF-Dateien (*.pdf)|*.PDF", "PDF Datei exportieren"};
    }
    return {};
}

} // namespace

std::optional<std::string> Sitzung::bildDateiWaehlen(Bildformat format) {
    const BildDialog d = bildDialog(format);
    return dateiWaehlen(SaveDialog1, true, d.schluessel, d.endung, d.filter, d.titel);
}

void Sitzung::bildSpeichern(Bildformat format, const std::function<std::string()>& rgb, int breite,
                            int hoehe) {
    const auto name = bildDateiWaehlen(format);
    if (!name) return;
    const std::string daten = rgb();
    const auto* pixel = reinterpret_cast<const std::uint8_t*>(daten.data());
    if (format == Bildformat::Jpeg)
        jpegSpeichern(*name, pixel, breite, hoehe);
    else
        bmpSpeichern(*name, pixel, breite, hoehe);
    ordnerMerken(bildDialog(format).schluessel, SaveDialog1);
}

void Sitzung::bildDateiSpeichern(Bildformat format, const std::function<std::string()>& datei) {
    const auto name = bildDateiWaehlen(format);
    if (!name) return;
    try {
        dateiErsetzen(*name, datei());
    } catch (const SchrittFehler& f) {
        throw dateifehlerAus(*name, f, Grund::NichtBeimErstellen);
    }
    ordnerMerken(bildDialog(format).schluessel, SaveDialog1);
}
