// SPDX-License-Identifier: GPL-3.0-or-later
#include "sitzung/sitzung.h"

#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/regression/heapsort.h"
#include "kern/tabelle/einfuegeblock.h"
#include "kern/tabelle/uebernahme.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <utility>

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
    // Empty rows above the stop are skipped: the pairs are counted, not the rows.
    const QString uebernommen =
        a.paare == 0   ? QString("es wird kein Paar übernommen.")
        : a.paare == 1 ? QString("übernommen wird nur das Paar der Zeile %1.").arg(a.bisZeile)
        : a.paare == a.bisZeile
            ? QString("übernommen werden die Paare der Zeilen 1 bis %1.").arg(a.bisZeile)
            : QString("übernommen werden die %1 Paare bis Zeile %2.").arg(a.paare).arg(a.bisZeile);
    return QString("In Zeile %1 steht keine Zahl (x: %2, y: %3).\n%4; ")
               .arg(a.zeile)
               .arg(zellenText(a.xText), zellenText(a.yText), nicht) +
           uebernommen;
}

// Which row holds part of a pair, what it holds and what to do.
QString lueckeText(const UebernahmeLuecke& l) {
    static const char* const namen[tabellenSpalten] = {"x", "y", "Δy", "Δx"};
    const bool ohneX = l.texte[spalteX].empty(), ohneY = l.texte[spalteY].empty();
    const QString fehlt = ohneX && ohneY ? QString("fehlen x und y")
                          : ohneX        ? QString("fehlt der x-Wert")
                                         : QString("fehlt der y-Wert");
    QStringList steht;
    for (size_t s = 0; s < l.texte.size(); ++s)
        if (!l.texte[s].empty()) steht << QString(namen[s]) + ": " + zellenText(l.texte[s]);
    return QString("In Zeile %1 %2 (%3).\nFüllen Sie die Zeile ganz aus oder leeren Sie sie; "
                   "eine leere Zeile wird übersprungen.")
        .arg(l.zeile)
        .arg(fehlt, steht.join(", "));
}

} // namespace

Uebernahme Sitzung::uebernehmen() {
    fitTexte.reset();
    m_projektGeaendert = true;
    const bool gemeldet = std::exchange(m_abbruchGemeldet, false);
    UebernahmeErgebnis e;
    try {
        e = WerteAusTabelle(tabelle, z.MessWerte);
    } catch (const Datenfehler& f) {
        // A bad uncertainty: the table keeps everything for the user to correct.
        rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Werte übernehmen",
                            QString::fromUtf8(f.what()));
        return {Uebergang::Eingabe, {}};
    }
    m_paareBisZeile = e.bisZeile;
    if (e.luecke) {
        rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Datenfehler", lueckeText(*e.luecke));
        return {Uebergang::Eingabe, {}};
    }
    if (e.abbruch && !gemeldet)
        rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Werte übernehmen",
                            abbruchText(*e.abbruch));
    if (e.erfolgreich) return {Uebergang::Bereit, e.freigabe};
    rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Datenfehler",
                        "Sie haben entweder keine Werte \r\neingegeben oder die Anzahl der\r\n"
                        "x- und y-Werte ist unterschiedlich");
    return {Uebergang::Eingabe, {}};
}

std::optional<Uebergang> Sitzung::allesLoeschen() {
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

std::optional<Uebernahme> Sitzung::zeileLoeschen(size_t zeile) {
    // The pair as the table shows it, so the user sees what goes.
    const auto gezeigt = [this, zeile](int spalte) {
        const std::string t = tabelle.text(spalte, zeile);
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
    return uebernehmen();
}

void Sitzung::sortieren() {
    TMessWerte& m = z.MessWerte;
    if (m.DX.empty() && m.DY.empty()) {
        HeapSort(m);
    } else {
        // The uncertainties follow their pairs: the sort carries each pair's
        // index in Zusatz, and the permutation it made is applied to the rest.
        if (m.Zusatz.size() < m.X.size()) groesseSetzen(m.Zusatz, m.X.size());
        const std::vector<double> zusatz = m.Zusatz;
        for (size_t i = 0; i < m.Zusatz.size(); ++i) m.Zusatz[i] = static_cast<double>(i);
        HeapSort(m);
        const auto umordnen = [&m](const std::vector<double>& alt) {
            std::vector<double> neu(alt.size());
            for (size_t i = 0; i < neu.size(); ++i) neu[i] = alt[static_cast<size_t>(m.Zusatz[i])];
            return neu;
        };
        if (!m.DX.empty()) m.DX = umordnen(m.DX);
        if (!m.DY.empty()) m.DY = umordnen(m.DY);
        m.Zusatz = umordnen(zusatz);
    }
    formatieren(z.Tabelle.KommastellenX, z.Tabelle.KommastellenY);
    if (z.MessWerte.X.size() > 1) m_ungesichert = true;
}

// The cells keep the exact numbers; the decimals only change what they show.
void Sitzung::formatieren(int KommastellenX, int KommastellenY) {
    const TMessWerte& m = z.MessWerte;
    // Pairs taken over across empty rows are written without the gaps: the
    // rows below them that the pairs came from are emptied.
    if (m_paareBisZeile > m.X.size()) tabelle.zeilenLeeren(m.X.size() + 1, m_paareBisZeile);
    m_paareBisZeile = m.X.size();
    tabelle.spalteSetzen(spalteX, m.X, KommastellenX);
    tabelle.spalteSetzen(spalteY, m.Y, KommastellenY);
    // An uncertainty shows with the decimals of its value; NaN leaves its cell empty.
    tabelle.spalteSetzen(spalteDY, m.DY, KommastellenY);
    tabelle.spalteSetzen(spalteDX, m.DX, KommastellenX);
    tabelleGeaendert();
}

std::optional<Uebergang> Sitzung::einfuegen(size_t zeile, int spalte, std::string_view text) {
    EinfuegeBlock b;
    try {
        b = einfuegeBlock(text);
        if (spalte + b.spalten > tabellenSpalten) {
            throw Datenfehler(std::to_string(b.spalten) +
                              " Spalten passen nicht ab dieser Spalte; die Spalten sind x, y, "
                              "Δy und Δx.");
        }
    } catch (const Datenfehler& f) {
        rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Einfügen",
                            "Es wurde nichts eingefügt. " + QString::fromUtf8(f.what()));
        return {};
    }
    // Pasted numbers show like loaded ones and keep their exact values.
    for (size_t i = 0; i < b.werte.size(); ++i)
        for (size_t s = 0; s < b.spalten; ++s) {
            const int ziel = spalte + static_cast<int>(s);
            if (std::isnan(b.werte[i][s]))
                tabelle.setzeText(ziel, zeile + i, "");
            else
                tabelle.setzeZahl(ziel, zeile + i, b.werte[i][s], 3);
        }
    // A header pasted at the top names the axes, as the text import does.
    if (zeile == 1) {
        for (size_t s = 0; spalte + s < 2 && s < b.namen.size(); ++s) {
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
