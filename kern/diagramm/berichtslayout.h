// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the parts of a report-style diagram stand on the picture: the title
// on top, the y caption turned along the left edge, the tick labels next to
// the frame, the x caption below them, and the frame (the plot area) in
// what remains. Every text is measured first, so that none leaves the
// picture or covers another; a text longer than its room ends in "…", and
// on a picture too small for all of them the title, then the captions, then
// the tick labels are left out rather than crowd the plot area away.

#include "kern/diagramm/achsenteilung.h"
#include "kern/diagramm/berichtsstil.h"

#include <string>
#include <vector>

struct Rechteck {
    double links = 0, oben = 0, rechts = 0, unten = 0;
    double breite() const { return rechts - links; }
    double hoehe() const { return unten - oben; }
};

// The lengths of the report style at 96 dpi, in pixels; each is multiplied
// by the resolution over 96 dpi. The ticks point outwards, so that they
// never hide a point at the frame's edge.
namespace berichtsmass {
constexpr double aussen = 8;         // free edge of the picture
constexpr double abstand = 4;        // between a text and its neighbour
constexpr double strich = 5;         // major tick
constexpr double zwischenstrich = 3; // minor tick
constexpr double linie = 1;          // frame and ticks
constexpr double titelGroesse = 1.2; // the title's font over the diagram font
} // namespace berichtsmass

// What the layout places besides the frame.
struct BerichtTexte {
    std::string titel, xBeschriftung, yBeschriftung;
};

struct BerichtAufbau {
    double skala = 1;
    Rechteck rahmen; // the plot area; its edges are the axis ranges
    AchsenTeilung x, y;
    bool striche = true; // ticks are drawn (left out on a tiny picture)
    // The texts in the diagram font: captions and the tick labels that fit.
    std::vector<zeichen::Beschriftung> texte;
    // The title, in the diagram font made bold and `titelGroesse` larger;
    // its text is empty without a title.
    zeichen::Beschriftung titel;
    SchriftInfo titelSchrift;
};

// The layout on a W x H picture. `x` and `y` say what each axis must show;
// their `laenge` and `platz` are filled in here from the frame and the
// measured labels.
BerichtAufbau berichtAufbau(AchsenWunsch x, AchsenWunsch y, const BerichtTexte& texte,
                            const SchriftInfo& schrift, double skala, int W, int H,
                            const TextMesser& messen);

// The picture column of an x value and the picture row of a y value; a
// range of no width puts every value at its middle.
double aufbauSpalte(const BerichtAufbau& a, double x);
double aufbauZeile(const BerichtAufbau& a, double y);

// The text cut so that it and a closing "…" measure at most `breite`
// pixels; the text itself where it fits, empty where not even "…" fits.
// Cuts between characters, never inside one.
std::string gekuerzt(const std::string& text, double breite, const SchriftInfo& schrift,
                     double skala, const TextMesser& messen);
