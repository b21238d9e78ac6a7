// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/tabelle/tabellentexte.h"

#include "kern/basis/fortschritt.h"
#include "kern/basis/zahltexte.h"

#include <charconv>
#include <cmath>

// The cell's kind decides the source: a number of decimals means the text is formatted afresh from
// the number, the two text kinds read the stored text.
std::string TabellenTexte::text(int spalte, size_t zeile) const {
    if (zeile == 0) return m_kopf[spalte];
    const Spalte& s = m_spalten[spalte];
    if (zeile > s.art.size()) return {};
    const std::uint8_t art = s.art[zeile - 1];
    if (art == artLeer) return {};
    if (art <= artHoechsteStellen) return ZahlFest(s.werte[zeile - 1], 8, art);
    // `at` relies on each cell of kind `artEigenerText` or `artGetippt` having an entry in
    // `texte`; every change of a kind must keep the two in step.
    return s.texte.at(zeile - 1);
}

// Cuts the empty cells off the end, so that the length is the last non-empty row: kinds {3, empty,
// empty} shrink to {3}. `letzteZeile` and `hatUnsicherheiten` read only that length and would be
// wrong without this.
void TabellenTexte::kuerzen(Spalte& s) {
    size_t n = s.art.size();
    while (n > 0 && s.art[n - 1] == artLeer) --n;
    s.art.resize(n);
    s.werte.resize(n);
}

void TabellenTexte::schreiben(int spalte, size_t zeile, double wert, std::uint8_t art,
                              std::string_view text) {
    if (zeile == 0) {
        // The header row holds texts only.
        m_kopf[spalte] = art == artLeer ? std::string() : std::string(text);
        return;
    }
    Spalte& s = m_spalten[spalte];
    const size_t i = zeile - 1;
    // Emptying a row beyond the end changes nothing; going on would grow the column just to cut it
    // again.
    if (art == artLeer && i >= s.art.size()) return;
    if (i >= s.art.size()) {
        // Rows are mostly written in order; a gap is filled with empty cells.
        s.art.resize(i + 1, artLeer);
        s.werte.resize(i + 1);
    }
    // The old kind tells whether a text is stored, so the text must go before the kind is
    // overwritten.
    if (s.art[i] >= artEigenerText && s.art[i] != artLeer) s.texte.erase(i);
    s.art[i] = art;
    s.werte.setze(i, wert);
    if (art == artEigenerText || art == artGetippt) s.texte[i] = std::string(text);
    // Only an emptied cell can leave empty cells at the end.
    if (art == artLeer) kuerzen(s);
}

void TabellenTexte::setzeText(int spalte, size_t zeile, std::string_view text) {
    schreiben(spalte, zeile, 0.0, text.empty() ? artLeer : artGetippt, text);
}

void TabellenTexte::setzeZahl(int spalte, size_t zeile, double wert, int kommastellen) {
    if (zeile == 0) {
        setzeText(spalte, 0, ZahlFest(wert, 8, kommastellen));
        return;
    }
    // Kinds 253 to 255 have meanings of their own, so such decimals cannot be stored as a kind;
    // `setzeWert` keeps the finished text if no usual number of decimals reproduces it.
    if (kommastellen < 0 || kommastellen > artHoechsteStellen) {
        setzeWert(spalte, zeile, wert, ZahlFest(wert, 8, kommastellen));
        return;
    }
    schreiben(spalte, zeile, wert, static_cast<std::uint8_t>(kommastellen), {});
}

void TabellenTexte::setzeWert(int spalte, size_t zeile, double wert, std::string_view text) {
    if (text.empty() || zeile == 0) {
        setzeText(spalte, zeile, text);
        return;
    }
    // A text that is the number shown with some decimals needs no room of
    // its own: the decimals of the last match are tried first, so that a
    // table read back from a project costs one formatting a cell.
    Spalte& s = m_spalten[spalte];
    const auto passt = [&](int k) { return ZahlFest(wert, 8, k) == text; };
    if (passt(s.letzteStellen)) {
        schreiben(spalte, zeile, wert, static_cast<std::uint8_t>(s.letzteStellen), {});
        return;
    }
    // Tries the decimals upwards and remembers the match for the next cell of the column. If the
    // text fits only with 2 decimals, the cell gets kind 2 and no stored text.
    for (int k = 0; k <= 18; ++k) {
        if (k != s.letzteStellen && passt(k)) {
            s.letzteStellen = k;
            schreiben(spalte, zeile, wert, static_cast<std::uint8_t>(k), {});
            return;
        }
    }
    // No decimals reproduce the text, so the number and its text are both kept.
    schreiben(spalte, zeile, wert, artEigenerText, text);
}

void TabellenTexte::spalteSetzen(int spalte, std::vector<double> werte, int kommastellen) {
    spalteSetzen(spalte, Zahlenspalte(std::move(werte)), kommastellen);
}

void TabellenTexte::spalteSetzen(int spalte, Zahlenspalte werte, int kommastellen) {
    if (kommastellen < 0 || kommastellen > artHoechsteStellen) {
        for (size_t i = 0; i < werte.size(); ++i) setzeZahl(spalte, i + 1, werte[i], kommastellen);
        return;
    }
    Spalte& s = m_spalten[spalte];
    // Taken before `werte` may be moved away below.
    const size_t n = werte.size();
    const auto k = static_cast<std::uint8_t>(kommastellen);
    // The texts of rows 1..n go; those of rows below stay.
    for (auto it = s.texte.begin(); it != s.texte.end();)
        it = it->first < n ? s.texte.erase(it) : std::next(it);
    // When no row lies below the new ones, the whole storage is taken over; otherwise the first n
    // numbers are written one by one to spare the rows below.
    if (s.art.size() <= n) {
        s.werte = std::move(werte);
        s.art.assign(n, k);
    } else {
        for (size_t i = 0; i < n; ++i) s.werte.setze(i, werte[i]);
        std::fill_n(s.art.begin(), n, k);
    }
    // Follows the filling of `art`, which would otherwise overwrite the empty marks. In x and y a
    // NaN stays a number, which `hatNichtEndliche` then reports.
    if (spalte == spalteDY || spalte == spalteDX) {
        for (size_t i = 0; i < n; ++i)
            if (std::isnan(s.werte[i])) s.art[i] = artLeer;
    }
    kuerzen(s);
}

// First finds the length k of the leading run, then copies it block by block so that progress can
// be reported. A typed or empty cell ends the run.
size_t TabellenTexte::fuehrendeZahlen(int spalte, std::vector<double>& aus) const {
    const Spalte& s = m_spalten[spalte];
    size_t k = 0;
    // Integers are finite: only the kind of each cell needs a look.
    if (s.werte.kompakt()) {
        while (k < s.art.size() && s.art[k] <= artEigenerText) ++k;
    } else {
        while (k < s.art.size() && s.art[k] <= artEigenerText && std::isfinite(s.werte[k])) ++k;
    }
    for (size_t von = 0; von < k; von += fortschrittsBlock) {
        const size_t bis = std::min(k, von + fortschrittsBlock);
        s.werte.bereichAnhaengen(von, bis, aus);
        // A share of the column's rows: the rows below go on from there.
        fortschritt(double(bis) / double(s.art.size()));
    }
    return k;
}

bool TabellenTexte::hatNichtEndliche(int spalte) const {
    const Spalte& s = m_spalten[spalte];
    if (s.werte.kompakt()) return false;
    // Summed without a branch: a NaN or an infinity makes the sum NaN; a
    // cell holding no number adds 0 in its place.
    double summe = 0;
    // The kind has to be tested because `zeilenLeeren` leaves the old number behind in an emptied
    // cell. 5 * 0 adds 0, while infinity * 0 is NaN.
    for (size_t i = 0; i < s.werte.size(); ++i)
        summe += s.art[i] <= artEigenerText ? s.werte[i] * 0.0 : 0.0;
    return std::isnan(summe);
}

size_t TabellenTexte::belegteZeilen() const {
    size_t n = 0;
    for (size_t r = 1; r <= letzteZeile(); ++r) {
        bool belegt = false;
        // Stops at the first filled column, so a row counts once however many cells it has.
        for (int s = 0; s < tabellenSpalten && !belegt; ++s) belegt = !leer(s, r);
        n += belegt;
    }
    return n;
}

void TabellenTexte::spalteLeeren(int spalte) {
    m_spalten[spalte] = Spalte();
    m_kopf[spalte].clear();
}

void TabellenTexte::zeilenLeeren(size_t von, size_t bis) {
    // Keeps the header out and `von - 1` from wrapping around at 0.
    von = std::max<size_t>(von, 1);
    for (Spalte& s : m_spalten) {
        // `bis` is included: rows 2 to 4 are the indices 1 to 3. The length stays fixed during the
        // loop, as the column is cut only afterwards.
        for (size_t i = von - 1; i < std::min(bis, s.art.size()); ++i) {
            if (s.art[i] == artEigenerText || s.art[i] == artGetippt) s.texte.erase(i);
            s.art[i] = artLeer;
        }
        kuerzen(s);
    }
}

void TabellenTexte::zeileEntfernen(size_t zeile) {
    // The texts are copied up before row 1 is removed; a number from row 1 lives on in the header
    // only as the text it showed.
    if (zeile == 0) {
        // The header row takes the texts of row 1.
        for (int spalte = 0; spalte < tabellenSpalten; ++spalte) m_kopf[spalte] = text(spalte, 1);
        zeile = 1;
    }
    const size_t i = zeile - 1;
    for (Spalte& s : m_spalten) {
        // A column that ends above the row has nothing to move up.
        if (i >= s.art.size()) continue;
        const auto stelle = static_cast<std::ptrdiff_t>(i);
        s.werte.erase(i);
        s.art.erase(s.art.begin() + stelle);
        if (!s.texte.empty()) {
            // The keys are row indices and must move with the cells: with i = 2 the keys 1, 2 and
            // 5 become 1 and 4.
            std::unordered_map<size_t, std::string> neu;
            for (auto& [j, t] : s.texte)
                if (j != i) neu.emplace(j > i ? j - 1 : j, std::move(t));
            s.texte = std::move(neu);
        }
        // Removing the last filled cell can bring empty ones to the end.
        kuerzen(s);
    }
}

// Changes the capacity only; the lengths, and with them `letzteZeile`, stay as they are.
void TabellenTexte::reserviere(size_t zeile) {
    for (auto& s : m_spalten) {
        s.werte.reserve(zeile);
        s.art.reserve(zeile);
    }
}

std::string genauerText(double wert) {
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 suffice. `to_chars` writes no terminating zero; the end comes from `r.ptr`.
    char puffer[32];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, wert);
    return std::string(puffer, r.ptr);
}
