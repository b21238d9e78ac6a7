#pragma once
// Where everything of the value plot lands in pixels: the plot frame, the
// axes, the ticks with their labels and the point and curve positions.

#include "app/zustand.h"

#include <cmath>
#include <string>
#include <vector>

// Round to the nearest integer, halves to even, as the pixel rules want.
inline long long rnd(long double v) {
    return std::llrint(v);
}

struct Teilstrich {
    long long pos;    // column of an x tick, row of a y tick
    std::string text; // its label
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

inline long long punktSpalte(double x, const PlotRahmen& r) {
    return rnd((static_cast<long double>(x) - r.XMin) * r.XFaktor) + 10;
}
inline long long punktZeile(double y, const PlotRahmen& r) {
    return rnd((static_cast<long double>(r.YMax) - y) * r.YFaktor) + 10;
}

// One dot of the fit curve: it covers columns spalte - 1 and spalte and
// rows zeile - 1 and zeile.
struct KurvenPunkt {
    int spalte;
    int zeile;
};

// The dots of the fitted model over the frame, one per pixel column whose
// model value exists and lands near the picture.
std::vector<KurvenPunkt> kurvenPunkte(const FitErgebnis& fit, const PlotRahmen& r, int W, int H);
