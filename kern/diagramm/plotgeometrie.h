// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where everything of the value plot lands in pixels: the plot frame, the
// axes, the ticks with their labels and the point and curve positions.

#include "kern/basis/zustand.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// Round to the nearest integer, halves to even, as the pixel rules want.
inline long long rnd(long double v) {
    return std::llrint(v);
}

struct Teilstrich {
    long long pos;         // column of an x tick, row of a y tick
    std::string text;      // its label
    long double index = 0; // i: the tick stands for the value i * step
};

struct PlotGeometrie {
    PlotRahmen rahmen;
    double XSkal = 0, YSkal = 0; // the steps in force
    long long x0 = 0, y0 = 0;    // column of the y axis, row of the x axis
    std::vector<Teilstrich> xStriche, yStriche;
};

// The automatic tick step for a range R > 0.
double automatischeSchrittweite(long double R);

// The plot range and scale of the pairs on a W x H picture: x from XMin to
// XMax maps onto columns 10 .. W - 10, y from YMax to YMin onto rows
// 10 .. H - 10. With `automatisch` the steps are computed, else `xSkal` and
// `ySkal` are used. Requires at least one pair.
PlotGeometrie plotGeometrie(const TMessWerte& m, int W, int H, bool automatisch, double xSkal,
                            double ySkal);

inline long long punktSpalte(long double x, const PlotRahmen& r) {
    return rnd((x - r.XMin) * r.XFaktor) + 10;
}
inline long long punktZeile(long double y, const PlotRahmen& r) {
    return rnd((r.YMax - y) * r.YFaktor) + 10;
}

// The tick loop of one axis: every index i from rnd(min / s) up to
// rnd(max / s) (x, left to right) or from rnd(max / s) down to rnd(min / s)
// (y, top to bottom) whose pixel(i * s) lies strictly between `unten` and
// `oben` gets a tick labelled strichText(i). Where |i| is 2^64 or more the
// indices are the integers a long double holds.
struct StrichAchse {
    double min, max, s;
    int unten, oben;
    int kommastellen;
    bool absteigend;
    int genauigkeit = 7;
};

// The decimals of the labels for a step s: as many as the step shows with
// 15 significant digits, at least `mindestens` (1 on x, 2 on y), so that
// neighbouring ticks never share a label.
int kommastellenFuer(double s, int mindestens);

// The label of the tick with index i: ZahlFest(i * s, genauigkeit,
// kommastellen), never "-0"; with more than the 18 decimals that format has,
// the general format with 15 digits.
std::string strichText(const StrichAchse& a, long double index);
StrichAchse xStrichAchse(const PlotRahmen& r, double XSkal, int W);
StrichAchse yStrichAchse(const PlotRahmen& r, double YSkal, int H);

// The ticks of one axis in drawing order. `pixel` maps a value to its column
// or row and must not decrease (or not increase) as the value grows. Where
// more than 100000 ticks fall into the band, each covers the one before on
// the same pixel and only the last tick of each pixel is kept. Beyond one
// call of `pixel` per tick returned it takes a few per pixel of the band,
// however many indices the loop has.
std::vector<Teilstrich> teilstriche(const StrichAchse& achse,
                                    const std::function<long long(long double)>& pixel);

// One dot of the fit curve: it covers columns spalte - 1 and spalte and
// rows zeile - 1 and zeile.
struct KurvenPunkt {
    int spalte;
    int zeile;
    double zeileGenau = 0; // the row before rounding: a drawn line runs through it
};

// The dots of the fitted model over the frame, one per pixel column whose
// model value exists and lands near the picture.
std::vector<KurvenPunkt> kurvenPunkte(const FitErgebnis& fit, const PlotRahmen& r, int W, int H);
