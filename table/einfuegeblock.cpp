/*
 * Turns pasted text into rows of one or two number texts, all of the same width. One separator is
 * picked for the whole block, then each record is split, trimmed and checked in turn. The first
 * bad row throws Datenfehler, so a caller gets the complete block or nothing.
 */
#include "table/einfuegeblock.h"

#include "app/fehler.h"
#include "files/textimport.h"
#include "files/textzerleger.h"

namespace {

// Tabs win, then semicolons; otherwise blanks separate the columns. Commas
// never do: in a pasted block they are decimal marks.
char trennerVon(std::string_view text) {
    if (text.find('\t') != std::string_view::npos) return '\t';
    if (text.find(';') != std::string_view::npos) return ';';
    return ' ';
}

} // namespace

EinfuegeBlock einfuegeBlock(std::string_view text) {
    EinfuegeBlock b;
    Zerleger z(text, trennerVon(text));
    Datensatz d;
    while (z.naechster(d)) {
        // A row copied from a spreadsheet may end in a separator.
        while (d.felder.size() > 1 && d.felder.back().roh.empty()) d.felder.pop_back();
        if (d.felder.size() > 2) {
            throw Datenfehler("Zeile " + std::to_string(d.zeile) +
                              " hat mehr als zwei Spalten; eingefügt werden eine oder zwei.");
        }
        std::vector<std::string> zellen;
        for (size_t s = 0; s < d.felder.size(); ++s) {
            std::string_view inhalt;
            std::string zahl;
            double wert = 0;
            // The decimal mark is chosen per field: in a tab-separated row 3,5 is read with a
            // comma and 2.25 beside it with a point.
            const bool komma = d.felder[s].roh.find(',') != std::string_view::npos;
            if (!feldInhalt(d.felder[s], inhalt) ||
                !zahlLesen(inhalt, komma ? ',' : '.', zahl, wert)) {
                throw Datenfehler("Zeile " + std::to_string(d.zeile) + ", Spalte " +
                                  std::to_string(s + 1) + " ist keine Zahl: '" +
                                  feldText(d.felder[s]) + "'");
            }
            // Only the number's text is kept; wert is dropped.
            zellen.push_back(std::move(zahl));
        }
        // A width of 0 means no row is stored yet, so the first row sets it. Counted after
        // trimming: a row of two cells followed by "3;" gives 2, then 1, and is refused.
        if (b.spalten && zellen.size() != b.spalten) {
            throw Datenfehler("Zeile " + std::to_string(d.zeile) + " hat " +
                              std::to_string(zellen.size()) + " Spalten, die Zeilen davor " +
                              std::to_string(b.spalten) + ".");
        }
        b.spalten = zellen.size();
        b.zeilen.push_back(std::move(zellen));
    }
    if (b.zeilen.empty()) throw Datenfehler("Die Zwischenablage enthält keine Zahlen.");
    return b;
}
