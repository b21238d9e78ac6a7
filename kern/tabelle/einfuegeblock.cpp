// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/tabelle/einfuegeblock.h"

#include "kern/basis/fehler.h"
#include "kern/dateien/textimport.h"
#include "kern/dateien/textzerleger.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Tabs win, then semicolons; otherwise blanks separate the columns. Commas
// never do: in a pasted block they are decimal marks.
char trennerVon(std::string_view text) {
    if (text.find('\t') != std::string_view::npos) return '\t';
    if (text.find(';') != std::string_view::npos) return ';';
    return ' ';
}

// A comma in a field is its decimal mark: commas never separate columns here.
bool zahlVon(const Feld& feld, std::string& zahl, double& wert) {
    std::string_view inhalt;
    const bool komma = feld.roh.find(',') != std::string_view::npos;
    return feldInhalt(feld, inhalt) && zahlLesen(inhalt, komma ? ',' : '.', zahl, wert);
}

// A line of column names above the numbers, as spreadsheets copy it.
bool istKopfzeile(const Datensatz& d) {
    for (const Feld& f : d.felder) {
        std::string zahl;
        double wert = 0;
        if (zahlVon(f, zahl, wert)) return false;
    }
    return true;
}

} // namespace

EinfuegeBlock einfuegeBlock(std::string_view text) {
    EinfuegeBlock b;
    Zerleger z(text, trennerVon(text));
    Datensatz d;
    bool erste = true;
    while (z.naechster(d)) {
        // A row copied from a spreadsheet may end in a separator.
        while (d.felder.size() > 1 && d.felder.back().roh.empty()) d.felder.pop_back();
        // A lone line of text is no header, but a block that is not pasted.
        if (std::exchange(erste, false) && istKopfzeile(d) &&
            text.find_first_not_of(" \t\r\n", z.position()) != std::string_view::npos) {
            for (const Feld& f : d.felder) b.namen.push_back(feldText(f));
            continue;
        }
        if (d.felder.size() > 4) {
            throw Datenfehler("Zeile " + std::to_string(d.zeile) +
                              " hat mehr als vier Spalten; eingefügt werden bis zu vier: "
                              "x, y, Δy, Δx.");
        }
        std::vector<std::string> zellen;
        std::vector<double> werte;
        for (size_t s = 0; s < d.felder.size(); ++s) {
            std::string zahl;
            double wert = 0;
            // A pair may lack its uncertainty: an empty Δ cell stays empty.
            if (s >= 2 && feldText(d.felder[s]).find_first_not_of(" \t") == std::string::npos) {
                zellen.emplace_back();
                werte.push_back(std::nan(""));
                continue;
            }
            if (!zahlVon(d.felder[s], zahl, wert)) {
                throw Datenfehler("Zeile " + std::to_string(d.zeile) + ", Spalte " +
                                  std::to_string(s + 1) + " ist keine Zahl: '" +
                                  feldText(d.felder[s]) + "'");
            }
            zellen.push_back(std::move(zahl));
            werte.push_back(wert);
        }
        // Rows of pairs may differ in how many uncertainties they give.
        if (b.spalten && zellen.size() != b.spalten && (zellen.size() < 2 || b.spalten < 2)) {
            throw Datenfehler("Zeile " + std::to_string(d.zeile) + " hat " +
                              std::to_string(zellen.size()) + " Spalten, die Zeilen davor " +
                              std::to_string(b.spalten) + ".");
        }
        b.spalten = std::max(b.spalten, zellen.size());
        b.zeilen.push_back(std::move(zellen));
        b.werte.push_back(std::move(werte));
    }
    if (b.zeilen.empty()) throw Datenfehler("Die Zwischenablage enthält keine Zahlen.");
    for (size_t i = 0; i < b.zeilen.size(); ++i) {
        b.zeilen[i].resize(b.spalten);
        b.werte[i].resize(b.spalten, std::nan(""));
    }
    // Blanks separate the words of a single name as well; names that do not
    // match the columns name nothing.
    if (b.namen.size() != b.spalten) {
        std::string name;
        for (const std::string& n : b.namen) name += (name.empty() ? "" : " ") + n;
        b.namen.clear();
        if (b.spalten == 1) b.namen.push_back(name);
    }
    return b;
}
