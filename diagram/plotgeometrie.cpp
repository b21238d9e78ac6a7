#include "diagram/plotgeometrie.h"

#include "app/fehler.h"
#include "app/zahltexte.h"
#include "regression/modelle.h"

#include <algorithm>

namespace {

using Ext = long double;

// Range of one axis: the extremes, widened so that the axis through 0 stays
// inside the picture with some room on its far side.
void bereich(double& min, double& max) {
    if (-max / 10 < min) min = -max / 10;
    if (max < -min / 10) max = -min / 10;
    if (max == min) { // all values 0
        min = -0.1;
        max = 1;
    }
}

// Tick indices from rnd(min/s) to rnd(max/s) (x, left to right) or from
// rnd(max/s) down to rnd(min/s) (y, top to bottom). Only indices whose
// pixel can lie inside the picture are visited; `pixel` maps a value to its
// column or row, `unten` < pixel < `oben` is the visible band.
template <class Pixel>
void striche(std::vector<Teilstrich>& aus, double min, double max, double s, Ext faktor, int unten,
             int oben, int nachkomma, bool absteigend, Pixel pixel) {
    if (s == 0) return; // no ticks on an axis without a step
    const Ext a = std::nearbyint(static_cast<Ext>(min) / s);
    const Ext b = std::nearbyint(static_cast<Ext>(max) / s);
    if (absteigend ? b < a : a > b) return;
    // The plot range spans oben - unten pixels around its middle; indices
    // further away than that lie outside the picture.
    const Ext mitte = (static_cast<Ext>(min) + max) / 2 / s;
    const Ext halb = (oben - unten + 60) / (std::fabs(s) * faktor) / 2 + 2;
    const Ext von = std::max(a, std::floor(mitte - halb));
    const Ext bis = std::min(b, std::ceil(mitte + halb));
    auto zeichne = [&](Ext i) {
        const long long p = pixel(i * s);
        if (p > unten && p < oben) aus.push_back({p, ZahlFest(i * s, 7, nachkomma)});
    };
    if (bis - von <= 100000) {
        if (absteigend) {
            for (Ext k = bis; k >= von; --k) zeichne(k);
        } else {
            for (Ext j = von; j <= bis; ++j) zeichne(j);
        }
        return;
    }
    // So fine a step puts many ticks on every pixel, each covering the one
    // before: draw only the last tick of each pixel.
    for (long long p = unten + 1; p < oben; ++p) {
        const Ext grenzWert =
            absteigend ? max - (p - 10 + 0.5L) / faktor : min + (p - 10 + 0.5L) / faktor;
        const Ext kandidat = std::clamp(std::floor(grenzWert / s), von, bis);
        Ext letzter = NAN;
        for (Ext i = kandidat - 3; i <= kandidat + 3; ++i) {
            if (i < von || i > bis || pixel(i * s) != p) continue;
            if (std::isnan(letzter) || (absteigend ? i < letzter : i > letzter)) letzter = i;
        }
        if (!std::isnan(letzter)) zeichne(letzter);
    }
}

} // namespace

double automatischeSchrittweite(Ext R) {
    const Ext t = std::trunc(std::log10(R / 10));
    return alsDouble(std::pow(10.0L, t) * std::nearbyint(std::pow(10.0L, -t) * R) / 10);
}

PlotGeometrie plotGeometrie(const TMessWerte& m, int W, int H, bool automatisch, double xSkal,
                            double ySkal) {
    PlotGeometrie g;
    PlotRahmen& r = g.rahmen;
    r.XMax = r.XMin = m.X[0];
    r.YMax = r.YMin = m.Y[0];
    for (size_t i = 0; i < m.X.size(); ++i) {
        r.XMax = std::max(r.XMax, m.X[i]);
        r.YMax = std::max(r.YMax, m.Y[i]);
        r.XMin = std::min(r.XMin, m.X[i]);
        r.YMin = std::min(r.YMin, m.Y[i]);
    }
    bereich(r.XMin, r.XMax);
    bereich(r.YMin, r.YMax);
    const Ext xBereich = static_cast<Ext>(r.XMax) - r.XMin;
    const Ext yBereich = static_cast<Ext>(r.YMax) - r.YMin;
    r.XFaktor = alsDouble(teile(W - 20, xBereich));
    r.YFaktor = alsDouble(teile(H - 20, yBereich));

    g.x0 = punktSpalte(0, r);
    g.y0 = punktZeile(0, r);
    g.XSkal = automatisch ? automatischeSchrittweite(xBereich) : xSkal;
    g.YSkal = automatisch ? automatischeSchrittweite(yBereich) : ySkal;

    striche(g.xStriche, r.XMin, r.XMax, g.XSkal, r.XFaktor, 20, W - 10, 1, false,
            [&](Ext x) { return rnd((x - r.XMin) * r.XFaktor) + 10; });
    striche(g.yStriche, r.YMin, r.YMax, g.YSkal, r.YFaktor, 10, H, 2, true,
            [&](Ext y) { return rnd((r.YMax - y) * r.YFaktor) + 10; });
    return g;
}

std::vector<KurvenPunkt> kurvenPunkte(const FitErgebnis& f, const PlotRahmen& r, int W, int H) {
    std::vector<KurvenPunkt> punkte;
    const ModellEintrag* modell = modellZuTag(f.RegTyp);
    if (!modell) return punkte;
    const Ext A = f.KoeffA, B = f.KoeffB, C = f.KoeffC;
    const KurvenKoeffizienten k{A, B, C, std::exp(A), std::exp(B)};
    for (int c = 0; c < W - 9; ++c) {
        const double x = static_cast<double>(c / static_cast<Ext>(r.XFaktor) + r.XMin);
        if (modell->lnX && !(x > 0)) continue;
        const double yd = static_cast<double>(modell->kurve(k, x));
        if (!std::isfinite(yd)) continue; // far outside the picture anyway
        const Ext zeile = (static_cast<Ext>(r.YMax) - yd) * r.YFaktor + 10;
        if (!(zeile > -2 && zeile < H + 2)) continue;
        punkte.push_back({c + 10, static_cast<int>(rnd(zeile))});
    }
    return punkte;
}
