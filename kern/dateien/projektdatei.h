// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The project file (.kvp): everything a user set up, as UTF-8 JSON. The
// table's texts with the exact numbers behind them, the measurement set,
// the diagram settings, the table decimals, the fitted model and what the
// picture showed. Every number is written as its shortest text that reads
// back as the same double, so a project comes back bit for bit.
//
// Versions: a newer version only adds fields. A reader opens a file of its
// own or an older version in full, one of a newer version as far as it knows
// the fields, and names the fields it left out. Version 2 added the
// uncertainties (tabelle.dy, tabelle.dx, messwerte.dy, messwerte.dx) and the
// fit's method and scaling (regression.methode, regression.skalieren).

#include "kern/basis/zustand.h"
#include "kern/regression/unsicherheitsfit.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One cell of the value table: the text it shows and, for a cell the
// program wrote, the exact number behind it.
struct ProjektZelle {
    std::string text;
    std::optional<double> wert;
    bool operator==(const ProjektZelle&) const = default;
};

struct Projekt {
    // The table's columns x, y, Δy and Δx, each from row 1 down to its last
    // non-empty cell.
    std::array<std::vector<ProjektZelle>, 4> tabelle;
    // The pairs last taken over, which may differ from what the table shows,
    // and their uncertainties: empty when none were given, else as long as
    // X with NaN for a pair without one.
    std::vector<double> X, Y, DY, DX;
    DiagrammEinstellungen diagramm;
    TabellenFormat format;
    // The Tag of the fitted model while its fit belongs to the pairs.
    std::optional<int> modell;
    // How the models on logarithms are fitted, and whether the coefficients'
    // uncertainties are scaled by χ²/f: the fit made anew on open needs both.
    FitMethode methode = FitMethode::Logarithmen;
    bool skalieren = false;
    // What the picture showed: the plotted values, and the fitted curve over them.
    bool werteGezeigt = false, kurveGezeigt = false;
};

constexpr int projektVersion = 2;

// The settings keys of the folders of the project dialogs, beside the others.
namespace ordnerSchluessel {
constexpr const char* projektLesen = "projekt_lesen";
constexpr const char* projektSchreiben = "projekt_schreiben";
} // namespace ordnerSchluessel

// The file's bytes. Throws Datenfehler for a number that is not finite.
std::string projektText(const Projekt& projekt);

struct ProjektGelesen {
    Projekt projekt;
    int version = projektVersion;
    // The fields of a newer version this reader does not know, by their
    // paths ("tabelle.dy"); empty for a file read in full.
    std::vector<std::string> ausgelassen;
};

// Reads a project file. Throws Datenfehler with a German text that says what
// is wrong for a damaged file or one that is no project, and std::bad_alloc
// when memory runs out.
ProjektGelesen projektLesen(std::string_view bytes);

// The names of left-out fields for a message: the first ten, each cut to a
// readable length, and how many more there are.
std::string feldListe(const std::vector<std::string>& felder);
