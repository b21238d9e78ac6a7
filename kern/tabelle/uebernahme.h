// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turning the value table into the measurement set.

#include "kern/basis/zustand.h"
#include "kern/regression/modelle.h"
#include "kern/tabelle/tabellentexte.h"

#include <array>
#include <optional>
#include <string>

// Where the take-over stopped at a cell that is no number while numbers
// follow at or below that row: they are not taken over, and the user is told.
struct UebernahmeAbbruch {
    size_t zeile = 0;           // the row of the first cell that is no number
    std::string xText, yText;   // that row's texts
    size_t letzteZahlZeile = 0; // the last row below that still holds a number
    size_t paare = 0;           // the pairs above it, which are taken over
    size_t bisZeile = 0;        // the row of the last of them, 0 if none
};

// A row that holds part of a pair: x without y, y without x, or only
// uncertainties. The take-over fails there and names the row.
struct UebernahmeLuecke {
    size_t zeile = 0;
    std::array<std::string, tabellenSpalten> texte; // x, y, Δy, Δx as the row shows them
};

struct UebernahmeErgebnis {
    bool erfolgreich = false; // X holds n >= 1 pairs
    ModellFreigabe freigabe;
    std::optional<UebernahmeAbbruch> abbruch;
    std::optional<UebernahmeLuecke> luecke;
    size_t bisZeile = 0; // the row of the last pair taken over, 0 if none
};

// A cell is a number when it holds the exact value the program wrote and
// that value is finite, or when its typed text reads as a whole by TextWert.
// The rows are read from row 1 down: a row whose x and y are numbers is a
// pair; a row with no text in any of its cells is skipped, so the pairs
// below an empty row are taken over too. A cell with a text that is no
// number ends the rows there: the pairs above are taken over, and `abbruch`
// says so when a number follows at or below that row. A row with only one
// of x and y, or with uncertainties but neither x nor y, is a gap: the
// take-over fails, `luecke` names the row, X, DX and DY are emptied and
// everything else stays. Otherwise n >= 1 pairs replace X and Y and resize
// the other three series (existing elements kept, new ones 0); no pair at
// all empties X, DX and DY and sizes the other series to 0. A number beyond
// the double range throws the overflow error before anything changes.
//
// The Δy and Δx cells of the pairs' rows become DY and DX: an empty series
// when no cell of the column holds a text, else NaN for each empty cell. A
// Δ cell that holds no positive finite number throws Datenfehler naming its
// row, before anything changes. Δ cells below a stop are not read.
UebernahmeErgebnis WerteAusTabelle(const TabellenTexte& tabelle, TMessWerte& messWerte);

// The number of a cell, or nothing when the cell is empty or no number.
std::optional<double> zellenZahl(const TabellenTexte& tabelle, int spalte, size_t zeile);
