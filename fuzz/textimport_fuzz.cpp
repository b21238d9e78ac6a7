// The text import on any bytes: it ends with its result or a message; every
// kept value reads back from its text to the same double, in the table and
// by the C library; the CSV export of the pairs imports back to the same
// doubles (and captions) in both dialects. The same bytes pasted into the
// table: refused with a message, or one or two columns of cells that the
// take-over reads as numbers.

#include "app/fehler.h"
#include "app/zahltexte.h"
#include "files/csvexport.h"
#include "files/textimport.h"
#include "fuzzhilfe.h"
#include "table/einfuegeblock.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

bool gleich(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

void pruefeText(std::string_view text, double wert) {
    PRUEFE(std::isfinite(wert));
    const TextWertErgebnis w = TextWert(text);
    PRUEFE(w.pos == 0 && gleich(w.wert, wert));
    const std::string t(text);
    PRUEFE(gleich(std::strtod(t.c_str(), nullptr), wert));
}

void pruefeExport(const TextPaare& p, const std::string& xName, const std::string& yName) {
    TMessWerte m;
    m.X = p.x;
    m.Y = p.y;
    for (const CsvDialekt dialekt :
         {CsvDialekt::SemikolonDezimalkomma, CsvDialekt::KommaDezimalpunkt}) {
        const std::string csv = csvText(m, xName, yName, dialekt);
        const TextDatei e = textDateiLesen(csv);
        const TextPaare q = textPaare(e, 0, 1);
        PRUEFE(q.uebersprungen == 0);
        PRUEFE(q.anzahl() == p.anzahl());
        for (size_t i = 0; i < q.anzahl(); ++i)
            PRUEFE(gleich(q.x[i], p.x[i]) && gleich(q.y[i], p.y[i]));
        // The captions come back too when a header was written for them:
        // the same pairs under captions that are numbers give no header.
        const bool kopf = csv.size() > csvText(m, "1", "1", dialekt).size();
        if (kopf && !(xName.empty() && yName.empty()))
            PRUEFE(e.namen == (std::vector<std::string>{xName, yName}));
    }
}

} // namespace

void pruefeEinfuegen(std::string_view text) {
    EinfuegeBlock b;
    try {
        b = einfuegeBlock(text);
    } catch (const Datenfehler&) {
        return; // refused as a whole
    }
    PRUEFE((b.spalten == 1 || b.spalten == 2) && !b.zeilen.empty());
    for (const auto& zeile : b.zeilen) {
        PRUEFE(zeile.size() == b.spalten);
        for (const std::string& zelle : zeile) {
            const TextWertErgebnis w = TextWert(zelle);
            PRUEFE(w.pos == 0 && std::isfinite(w.wert));
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, size_t groesse) {
    const std::string_view bytes(reinterpret_cast<const char*>(daten), groesse);
    pruefeEinfuegen(bytes);
    TextDatei d;
    try {
        d = textDateiLesen(bytes);
    } catch (const Fehler&) {
        return 0; // empty, or not two columns of numbers
    }
    PRUEFE(gueltigesUtf8(d.text));
    PRUEFE(d.numerischeSpalten >= 2);
    PRUEFE(d.numerischeSpalten ==
           static_cast<size_t>(std::count(d.numerisch.begin(), d.numerisch.end(), true)));
    PRUEFE(d.namen.empty() || d.namen.size() == d.spalten());
    for (const std::string& n : d.namen) PRUEFE(gueltigesUtf8(n));
    PRUEFE(d.datenAnfang < d.text.size() && !d.vorschau.empty());
    const size_t zeilen = 1 + static_cast<size_t>(std::count(d.text.begin(), d.text.end(), '\n') +
                                                  std::count(d.text.begin(), d.text.end(), '\r'));

    const std::vector<size_t> z = d.zahlenSpalten();
    for (const auto& [xs, ys] : {std::pair(z[0], z[1]), std::pair(z.back(), z[0])}) {
        TextPaare p;
        try {
            p = textPaare(d, xs, ys);
        } catch (const Fehler&) {
            continue; // the two columns never hold numbers in the same row
        }
        PRUEFE(p.y.size() == p.anzahl() && p.enden.size() == 2 * p.anzahl());
        PRUEFE(p.anzahl() + p.uebersprungen <= zeilen);
        PRUEFE((p.uebersprungen == 0) == (p.ersteUebersprungeneZeile == 0));
        PRUEFE(p.ersteUebersprungeneZeile >= d.datenZeile || p.uebersprungen == 0);
        PRUEFE(p.ersteUebersprungeneZeile <= zeilen);
        for (size_t i = 0; i < p.anzahl(); ++i) {
            pruefeText(p.xText(i), p.x[i]);
            pruefeText(p.yText(i), p.y[i]);
        }
        const bool namen = !d.namen.empty();
        pruefeExport(p, namen ? d.namen[xs] : "x", namen ? d.namen[ys] : "y");
    }
    return 0;
}
