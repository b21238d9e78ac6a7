// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The cells of the value table: column 0 holds x, column 1 y, column 2 the
// uncertainty Δy and column 3 Δx, the order in which a pasted block fills
// them; row 0 is the header row. Any row index can be written; a row never written reads empty.
//
// A cell the program wrote (a load, an import, a paste, a sort, a format)
// keeps the exact number behind its text until the user edits it: the text
// only shows the number, rounded to the decimals it was written with, and is
// made when someone asks for it. A cell the user typed holds just its text.
// So a table of ten million pairs holds the numbers and a byte a cell; only
// typed texts, and texts the program was handed with a number, are stored;
// numbers with a few decimals take four bytes (see Zahlenspalte).

#include "kern/basis/zahlenspalte.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

constexpr int spalteX = 0, spalteY = 1, spalteDY = 2, spalteDX = 3;
constexpr int tabellenSpalten = 4;

class TabellenTexte {
public:
    // The text the cell shows.
    std::string text(int spalte, size_t zeile) const;
    // Whether the cell shows no text.
    bool leer(int spalte, size_t zeile) const {
        if (zeile == 0) return m_kopf[spalte].empty();
        const Spalte& s = m_spalten[spalte];
        return zeile > s.art.size() || s.art[zeile - 1] == artLeer;
    }
    // The exact number of a cell the program wrote and nobody edited since.
    std::optional<double> wert(int spalte, size_t zeile) const {
        if (zeile == 0) return {};
        const Spalte& s = m_spalten[spalte];
        if (zeile > s.art.size() || s.art[zeile - 1] >= artGetippt) return {};
        return s.werte[zeile - 1];
    }
    // Appends the numbers of rows 1, 2, … that the program wrote and that are
    // finite, up to the first row that holds no such number; their count.
    // The take-over of millions of loaded pairs reads them at this pace.
    size_t fuehrendeZahlen(int spalte, std::vector<double>& aus) const;
    // Whether a number the program wrote into the column is NaN or infinite.
    bool hatNichtEndliche(int spalte) const;
    // A text as the user typed it: the cell holds no number of its own.
    void setzeText(int spalte, size_t zeile, std::string_view text);
    // A number the program writes, shown with `kommastellen` decimals.
    void setzeZahl(int spalte, size_t zeile, double wert, int kommastellen);
    // A number the program writes with the text that shows it (an empty
    // text empties the cell).
    void setzeWert(int spalte, size_t zeile, double wert, std::string_view text);
    // Rows 1..n of one column take the numbers of `werte`, shown with
    // `kommastellen` decimals; rows below keep what they hold. In the
    // columns Δy and Δx a NaN leaves its cell empty.
    void spalteSetzen(int spalte, std::vector<double> werte, int kommastellen);
    void spalteSetzen(int spalte, Zahlenspalte werte, int kommastellen);
    // The highest row that holds a non-empty text in any column, 0 if none.
    size_t letzteZeile() const {
        size_t n = 0;
        for (const Spalte& s : m_spalten) n = std::max(n, s.art.size());
        return n;
    }
    // Whether a Δx or Δy cell holds a text.
    bool hatUnsicherheiten() const {
        return !m_spalten[spalteDY].art.empty() || !m_spalten[spalteDX].art.empty();
    }
    // Empties every cell of one column.
    void spalteLeeren(int spalte);
    // The rows with a text in any cell.
    size_t belegteZeilen() const;
    // Empties every cell of rows von..bis (from 1); the rows below stay where they are.
    void zeilenLeeren(size_t von, size_t bis);
    // Every row below `zeile` moves up by one; `zeile` takes the cells of the next row.
    void zeileEntfernen(size_t zeile);
    // Room for rows up to `zeile` in every column, for bulk writes.
    void reserviere(size_t zeile);

private:
    // A cell's kind: up to `artHoechsteStellen` the decimals its number is
    // shown with; else a number with a text of its own, a typed text, empty.
    static constexpr std::uint8_t artEigenerText = 253, artGetippt = 254, artLeer = 255;
    static constexpr int artHoechsteStellen = 252;

    // Parallel vectors, index zeile - 1, as long as the column's last
    // non-empty row; `werte` counts only for numbers.
    struct Spalte {
        Zahlenspalte werte;
        std::vector<std::uint8_t> art;
        std::unordered_map<size_t, std::string> texte; // of typed cells and own texts
        int letzteStellen = 3; // the decimals of the last text matched, tried first
    };
    void schreiben(int spalte, size_t zeile, double wert, std::uint8_t art, std::string_view text);
    static void kuerzen(Spalte& s);

    Spalte m_spalten[tabellenSpalten];
    std::string m_kopf[tabellenSpalten]; // row 0
};

// The shortest text that reads back as exactly `wert`: what the cell editor,
// the tooltip and a copy show of a number the program wrote.
std::string genauerText(double wert);
