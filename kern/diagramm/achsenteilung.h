// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Round ticks on the data's range for the report style: the step is 1, 2,
// 2.5 or 5 times a power of ten, chosen by the extended Wilkinson method
// (simplicity, coverage, density and legibility weighed together) so that
// the labels, measured in the diagram font, neither overlap nor crowd. The
// labels carry exactly the decimals the step needs; where fixed labels
// would grow beyond 12 characters and a scientific form ("2,5e-300") is
// shorter, every label of the axis takes that form.

#include <functional>
#include <string>
#include <vector>

// What one axis must show: the data's range (min <= max, both finite), the
// room for its labels, and the user's choices.
struct AchsenWunsch {
    double min = 0, max = 0;
    double laenge = 400; // pixels of the axis
    // The room one label takes along the axis: its width on x, its height on
    // y. Called for candidate label texts, and for "M": labels side by side
    // keep its width between them, about an em.
    std::function<double(const std::string& text)> platz;
    // The y axis: labels stacked, `platz` gives their height, and they keep
    // half a height between them, standing 1.5 heights apart at the least.
    bool senkrecht = false;
    bool nullpunkt = false; // 0 must lie inside the range
    // The range is min .. max exactly (when min < max), ticks inside it.
    bool fest = false;
    bool dezimalkomma = false; // labels with a decimal comma
};

struct AchsenStrich {
    double wert;
    std::string text;
};

struct AchsenTeilung {
    double von = 0, bis = 0;       // the axis range
    double schritt = 0;            // between major ticks
    int kommastellen = 0;          // of every fixed label; the most of a scientific one's mantissa
    bool wissenschaftlich = false; // labels like "2,5e-300"
    std::vector<AchsenStrich> striche;   // major ticks with labels, ascending
    std::vector<double> zwischenstriche; // minor ticks between them, ascending
};

// The range and ticks of one axis. The range spans the data with a margin
// of a twentieth of the span on either side, rounded out to ticks, so that
// nothing drawn at the data's ends touches the frame; 0 joins it when the
// end of the data nearest to 0 lies within a third of their span of it, or
// `nullpunkt` is set, and then bounds the range without a margin of its own
// where no value lies within the margin of it. A fixed range stays exactly
// as given. A
// single value (min == max) gets a range of a tenth of it on either side
// (0 gets -1 .. 1). Where no two labels fit around the data (an axis too
// short, data at the end of the double range), the ticks lie inside them,
// down to a single one at the roundest value. Minor ticks split a step of
// 1, 2.5 or 5 into five and a step of 2 into four, and are left out where
// they would crowd.
AchsenTeilung achsenTeilung(const AchsenWunsch& w);

// The label of a tick value with the decimals given, never "-0"; with a
// comma where `dezimalkomma` is set.
std::string strichBeschriftung(double wert, int kommastellen, bool dezimalkomma);
