#include "table/uebernahme.h"

#include "base/fehler.h"
#include "base/nebeneinander.h"
#include "base/zahltexte.h"

#include <charconv>
#include <cmath>

std::optional<double> zellenZahl(const TabellenTexte& tabelle, int spalte, size_t zeile) {
    if (const std::optional<double> w = tabelle.wert(spalte, zeile)) {
        if (std::isfinite(*w)) return w;
        return {};
    }
    if (tabelle.leer(spalte, zeile)) return {};
    const std::string t = tabelle.text(spalte, zeile);
    const TextWertErgebnis e = TextWert(t);
    if (e.pos != 0) return {};
    return e.wert;
}

namespace {

// The numbers of the leading number cells of one column.
std::vector<double> gueltigeZahlen(const TabellenTexte& tabelle, int spalte) {
    std::vector<double> zahlen;
    zahlen.reserve(tabelle.letzteZeile());
    for (size_t zeile = tabelle.fuehrendeZahlen(spalte, zahlen) + 1;; ++zeile) {
        const std::optional<double> z = zellenZahl(tabelle, spalte, zeile);
        if (!z) break;
        zahlen.push_back(*z);
    }
    return zahlen;
}

// A stop at a cell with a text that is no number, with numbers at or below
// its row.
std::optional<UebernahmeAbbruch> abbruchBei(const TabellenTexte& tabelle, size_t zeile) {
    const std::string x = tabelle.text(0, zeile), y = tabelle.text(1, zeile);
    const bool keineZahl = (!x.empty() && !zellenZahl(tabelle, 0, zeile)) ||
                           (!y.empty() && !zellenZahl(tabelle, 1, zeile));
    if (!keineZahl) return {};
    size_t letzte = 0;
    for (size_t r = zeile; r <= tabelle.letzteZeile(); ++r)
        if (zellenZahl(tabelle, 0, r) || zellenZahl(tabelle, 1, r)) letzte = r;
    if (!letzte) return {};
    return UebernahmeAbbruch{zeile, x, y, letzte};
}

// The cell's number as it was written: the cell's text, unless that only
// shows the loaded number rounded ("0.000" for -0.0001).
std::string wieGeschrieben(const TabellenTexte& tabelle, int spalte, size_t zeile) {
    std::string text = tabelle.text(spalte, zeile);
    const std::optional<double> wert = tabelle.wert(spalte, zeile);
    if (!wert) return text;
    const TextWertErgebnis gelesen = TextWert(text);
    const bool gleich = gelesen.pos == 0 &&
                        (gelesen.wert == *wert || (std::isnan(gelesen.wert) && std::isnan(*wert)));
    if (gleich && std::signbit(gelesen.wert) == std::signbit(*wert)) return text;
    // The shortest text that reads back as the number, without an exponent
    // where a number of a few decimals needs none.
    char puffer[32];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, *wert, std::chars_format::general);
    return std::string(puffer, r.ptr);
}

// The uncertainties of rows 1..n of a Δ column: empty when none of them
// holds a text, else one per pair with NaN for an empty cell.
std::vector<double> unsicherheiten(const TabellenTexte& tabelle, int spalte, size_t n,
                                   const char* name) {
    std::vector<double> d;
    if (!tabelle.hatUnsicherheiten()) return d;
    for (size_t zeile = 1; zeile <= n; ++zeile) {
        if (tabelle.leer(spalte, zeile)) continue;
        const std::optional<double> w = zellenZahl(tabelle, spalte, zeile);
        if (!w || !std::isfinite(*w) || !(*w > 0)) {
            throw Datenfehler("Zeile " + std::to_string(zeile) + ": " + name +
                              " muss eine positive Zahl sein, nicht „" +
                              wieGeschrieben(tabelle, spalte, zeile) + "“.");
        }
        if (d.empty()) d.assign(n, std::nan(""));
        d[zeile - 1] = *w;
    }
    return d;
}

} // namespace

UebernahmeErgebnis WerteAusTabelle(const TabellenTexte& tabelle, TMessWerte& m) {
    UebernahmeErgebnis ergebnis;
    std::vector<double> x, y;
    // Millions of rows: the columns are read at once, each on a core.
    if (tabelle.letzteZeile() >= (size_t(1) << 16)) {
        nebeneinander([&] { y = gueltigeZahlen(tabelle, 1); },
                      [&] { x = gueltigeZahlen(tabelle, 0); });
    } else {
        x = gueltigeZahlen(tabelle, 0);
        y = gueltigeZahlen(tabelle, 1);
    }
    const size_t n = std::min(x.size(), y.size());
    // A text that is no number ends both columns; a column that is merely
    // shorter leaves the counts different.
    ergebnis.abbruch = abbruchBei(tabelle, n + 1);
    if (ergebnis.abbruch) {
        x.resize(n);
        y.resize(n);
    }
    if (x.size() != y.size()) {
        m.X.clear();
        m.DX.clear();
        m.DY.clear();
        return ergebnis;
    }
    // TextWert gives infinity only for a number beyond the double range.
    for (size_t i = 0; i < n; ++i) {
        if (std::isinf(x[i]) || std::isinf(y[i]))
            throw Gleitkommafehler(Gleitkommafehler::Art::Ueberlauf);
    }
    std::vector<double> dy = unsicherheiten(tabelle, spalteDY, n, "Δy");
    std::vector<double> dx = unsicherheiten(tabelle, spalteDX, n, "Δx");
    ModellFreigabe& f = ergebnis.freigabe;
    for (size_t i = 0; i < n; ++i) {
        if (!(x[i] > 0)) f.potenz = f.logarithmisch = false;
        if (!(y[i] > 0)) f.potenz = f.exponentiell = false;
    }
    m.X = std::move(x);
    m.Y = std::move(y);
    m.DX = std::move(dx);
    m.DY = std::move(dy);
    groesseSetzen(m.Zusatz, n);
    groesseSetzen(m.XReg, n);
    groesseSetzen(m.YReg, n);
    ergebnis.erfolgreich = n >= 1;
    return ergebnis;
}
