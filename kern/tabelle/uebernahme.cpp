// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/tabelle/uebernahme.h"

#include "kern/basis/fehler.h"
#include "kern/basis/fortschritt.h"
#include "kern/basis/nebeneinander.h"
#include "kern/basis/zahltexte.h"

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

// Rows from `von` on that hold pairs, one after the other.
struct Zeilenlauf {
    size_t von, anzahl;
};

// Whether no cell of the row holds a text.
bool zeileLeer(const TabellenTexte& tabelle, size_t zeile) {
    for (int spalte = 0; spalte < tabellenSpalten; ++spalte)
        if (!tabelle.leer(spalte, zeile)) return false;
    return true;
}

// The uncertainties of the pairs' rows in a Δ column: empty when none of
// them holds a text, else one per pair with NaN for an empty cell.
std::vector<double> unsicherheiten(const TabellenTexte& tabelle, int spalte,
                                   const std::vector<Zeilenlauf>& laeufe, size_t n,
                                   const char* name) {
    std::vector<double> d;
    if (!tabelle.hatUnsicherheiten()) return d;
    size_t paar = 0;
    for (const Zeilenlauf& lauf : laeufe) {
        for (size_t zeile = lauf.von; zeile < lauf.von + lauf.anzahl; ++zeile, ++paar) {
            if (tabelle.leer(spalte, zeile)) continue;
            const std::optional<double> w = zellenZahl(tabelle, spalte, zeile);
            if (!w || !std::isfinite(*w) || !(*w > 0)) {
                throw Datenfehler("Zeile " + std::to_string(zeile) + ": " + name +
                                  " muss eine positive Zahl sein, nicht „" +
                                  wieGeschrieben(tabelle, spalte, zeile) + "“.");
            }
            if (d.empty()) d.assign(n, std::nan(""));
            d[paar] = *w;
        }
    }
    return d;
}

} // namespace

UebernahmeErgebnis WerteAusTabelle(const TabellenTexte& tabelle, TMessWerte& m) {
    UebernahmeErgebnis ergebnis;
    std::vector<double> x, y;
    // The leading rows of numbers, the whole table mostly. Millions of rows:
    // the columns are read at once, each on a core.
    if (tabelle.letzteZeile() >= (size_t(1) << 16)) {
        nebeneinander([&] { y = gueltigeZahlen(tabelle, 1); },
                      [&] { x = gueltigeZahlen(tabelle, 0); });
    } else {
        x = gueltigeZahlen(tabelle, 0);
        y = gueltigeZahlen(tabelle, 1);
    }
    const size_t vorn = std::min(x.size(), y.size());
    x.resize(vorn);
    y.resize(vorn);
    std::vector<Zeilenlauf> laeufe;
    if (vorn) laeufe.push_back({1, vorn});
    // The rows below, one at a time: empty rows are skipped.
    const size_t letzte = tabelle.letzteZeile();
    for (size_t zeile = vorn + 1; zeile <= letzte; ++zeile) {
        if (((zeile - vorn) & (fortschrittsBlock - 1)) == 0)
            fortschritt(double(zeile) / double(letzte));
        const std::optional<double> zx = zellenZahl(tabelle, spalteX, zeile);
        const std::optional<double> zy = zellenZahl(tabelle, spalteY, zeile);
        if (zx && zy) {
            x.push_back(*zx);
            y.push_back(*zy);
            if (!laeufe.empty() && laeufe.back().von + laeufe.back().anzahl == zeile)
                ++laeufe.back().anzahl;
            else
                laeufe.push_back({zeile, 1});
            continue;
        }
        const bool leerX = tabelle.leer(spalteX, zeile), leerY = tabelle.leer(spalteY, zeile);
        if ((!leerX && !zx) || (!leerY && !zy)) {
            // A text that is no number.
            ergebnis.abbruch = abbruchBei(tabelle, zeile);
            if (ergebnis.abbruch) {
                ergebnis.abbruch->paare = x.size();
                if (!laeufe.empty())
                    ergebnis.abbruch->bisZeile = laeufe.back().von + laeufe.back().anzahl - 1;
            }
            break;
        }
        if (zeileLeer(tabelle, zeile)) continue;
        UebernahmeLuecke luecke{zeile, {}};
        for (int spalte = 0; spalte < tabellenSpalten; ++spalte)
            luecke.texte[static_cast<size_t>(spalte)] = tabelle.text(spalte, zeile);
        ergebnis.luecke = std::move(luecke);
        m.X.clear();
        m.DX.clear();
        m.DY.clear();
        return ergebnis;
    }
    const size_t n = x.size();
    // TextWert gives infinity only for a number beyond the double range.
    for (size_t i = 0; i < n; ++i) {
        if (std::isinf(x[i]) || std::isinf(y[i]))
            throw Gleitkommafehler(Gleitkommafehler::Art::Ueberlauf);
    }
    std::vector<double> dy = unsicherheiten(tabelle, spalteDY, laeufe, n, "Δy");
    std::vector<double> dx = unsicherheiten(tabelle, spalteDX, laeufe, n, "Δx");
    ergebnis.freigabe = modellFreigabe(x, y);
    m.X = std::move(x);
    m.Y = std::move(y);
    m.DX = std::move(dx);
    m.DY = std::move(dy);
    groesseSetzen(m.Zusatz, n);
    groesseSetzen(m.XReg, n);
    groesseSetzen(m.YReg, n);
    ergebnis.erfolgreich = n >= 1;
    if (!laeufe.empty()) ergebnis.bisZeile = laeufe.back().von + laeufe.back().anzahl - 1;
    return ergebnis;
}
