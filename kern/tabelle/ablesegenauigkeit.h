// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reading accuracy: one uncertainty column filled at once, with one
// value for every pair or with a percentage of the pair's own |y| (|x| for
// the Δx column).

#include "kern/tabelle/tabellentexte.h"

#include <string_view>
#include <vector>

struct Ablesegenauigkeit {
    int spalte = spalteDY; // spalteDY or spalteDX
    bool prozent = false;  // a percentage of |y| or |x|, else one value for every row
    double wert = 0;       // the value, or the percentage
};

// One Δ cell to write.
struct AbleseWert {
    size_t zeile;
    double wert;
};

// The value or percentage as typed: a decimal point or comma, blanks around
// it. Throws Datenfehler with the German reason for an empty text, a text
// that is no number, and a number that is not positive and finite.
double ablesezahl(std::string_view text, bool prozent);

// The Δ of every row from 1 to the table's last that holds a pair (both x
// and y cells are numbers, read as the take-over reads them); rows without
// a pair get none. Throws Datenfehler, before anything is written, when the
// choice's value is not positive and finite, when no row holds a pair, and
// naming the first row whose percentage gives no positive finite Δ (|y| or
// |x| is 0, or the Δ lies beyond the double range).
std::vector<AbleseWert> ablesewerte(const TabellenTexte& tabelle, const Ablesegenauigkeit& wahl);
