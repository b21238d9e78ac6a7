// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The legend of the report style: a white box with a thin frame in a corner
// of the plot area, a row per entry with the point symbol or a piece of the
// curve before its text.

#include "kern/diagramm/berichtslayout.h"

#include <string>
#include <vector>

// What a row shows before its text.
enum class LegendenMuster { Symbol, Linie, Keins };

struct LegendenZeile {
    LegendenMuster muster;
    std::string text;
};

// How the symbol and the curve are drawn, and the font in force.
struct LegendenStil {
    Symbolart symbol = Symbolart::Kreis;
    double symbolGroesse = 6;
    Farbe punktFarbe = 0;
    double kurvenBreite = 1;
    Farbe kurvenFarbe = 0;
    SchriftInfo schrift;
    double skala = 1;
};

// The legend inside the frame, in the corner `ort`; with `Automatisch` in
// the corner that covers the fewest of the `punkte`, then of the `kurve`'s
// points. A text too wide ends in "…"; rows that find no room are left out
// from the end, and the whole legend where not even its first row fits.
Zeichnung legendenZeichnung(const std::vector<LegendenZeile>& zeilen, const LegendenStil& stil,
                            const Rechteck& rahmen, LegendenOrt ort, const std::vector<Ort>& punkte,
                            const std::vector<Ort>& kurve, const TextMesser& messen);

// The text with a decimal comma for the decimal point of each number: a
// point followed by a digit and not following a letter. Other points stay.
std::string mitDezimalkomma(std::string text);
