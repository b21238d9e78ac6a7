// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/diagramm/plotgeometrie.h"

#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/regression/modelle.h"

#include <algorithm>
#include <limits>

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

// The index after i in loop order. Beyond 2^64 a long double holds only every
// second, fourth, ... integer and i + 1 rounds back to i: then the next
// integer it holds follows.
Ext naechster(Ext i, bool abwaerts) {
    constexpr Ext unendlich = std::numeric_limits<Ext>::infinity();
    return abwaerts ? std::min(i - 1, std::nextafter(i, -unendlich))
                    : std::max(i + 1, std::nextafter(i, unendlich));
}

bool zwischen(Ext m, Ext a, Ext b) {
    return std::min(a, b) < m && m < std::max(a, b);
}

// The last index from `von` to `bis` in loop order for which `gilt` holds,
// where it holds at `von` and, once it fails along the loop, never again.
// From the guess `tipp` the step widens until the end of that run is
// enclosed, then halves: a few dozen calls of `gilt` instead of one per
// index, a handful when the guess is close.
template <class Gilt> Ext letzterMit(Ext von, Ext bis, bool abwaerts, Ext tipp, Gilt gilt) {
    if (gilt(bis)) return bis;
    Ext gut = von, schlecht = bis;
    tipp = std::floor(tipp);
    if (zwischen(tipp, gut, schlecht)) {
        const bool weiter = gilt(tipp); // the end lies further along the loop
        (weiter ? gut : schlecht) = tipp;
        const bool abwaertsSuchen = abwaerts == weiter;
        const Ext richtung = abwaertsSuchen ? -1 : 1;
        Ext d = std::max<Ext>(
            1, std::fabs(std::nextafter(tipp, richtung * std::numeric_limits<Ext>::infinity()) -
                         tipp));
        for (Ext t = tipp;; d *= 2) {
            t += richtung * d;
            if (!zwischen(t, gut, schlecht)) break;
            if (gilt(t) != weiter) {
                (weiter ? schlecht : gut) = t;
                break;
            }
            (weiter ? gut : schlecht) = t;
        }
    }
    for (;;) {
        Ext m = std::floor(gut + (schlecht - gut) / 2);
        if (!zwischen(m, gut, schlecht)) {
            m = naechster(gut, abwaerts);
            if (!zwischen(m, gut, schlecht)) return gut;
        }
        (gilt(m) ? gut : schlecht) = m;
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
    // One series at a time in four running pairs, so that the comparisons
    // of ten million values overlap; the pairs' values are finite, so the
    // order of the comparisons changes nothing.
    const auto spanne = [n = m.X.size()](const std::vector<double>& v, double& min, double& max) {
        double a[4] = {v[0], v[0], v[0], v[0]}, b[4] = {v[0], v[0], v[0], v[0]};
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            for (int k = 0; k < 4; ++k) {
                a[k] = std::min(a[k], v[i + k]);
                b[k] = std::max(b[k], v[i + k]);
            }
        }
        for (; i < n; ++i) {
            a[0] = std::min(a[0], v[i]);
            b[0] = std::max(b[0], v[i]);
        }
        min = std::min({a[0], a[1], a[2], a[3]});
        max = std::max({b[0], b[1], b[2], b[3]});
    };
    spanne(m.X, r.XMin, r.XMax);
    spanne(m.Y, r.YMin, r.YMax);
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

    g.xStriche = teilstriche(xStrichAchse(r, g.XSkal, W), [&](Ext x) { return punktSpalte(x, r); });
    g.yStriche = teilstriche(yStrichAchse(r, g.YSkal, H), [&](Ext y) { return punktZeile(y, r); });
    return g;
}

int kommastellenFuer(double s, int mindestens) {
    // The step as the settings dialog shows it, 15 digits at most.
    const std::string t = ZahlAllgemein(std::fabs(s), 15);
    const size_t e = t.find('E');
    const std::string mantisse = t.substr(0, e);
    const size_t punkt = mantisse.find('.');
    long stellen = punkt == std::string::npos ? 0 : static_cast<long>(mantisse.size() - punkt - 1);
    if (e != std::string::npos) stellen -= std::stol(t.substr(e + 1));
    return static_cast<int>(std::max<long>(stellen, mindestens));
}

std::string strichText(const StrichAchse& a, long double index) {
    const Ext wert = index * a.s + Ext(0); // 0 rather than -0
    return a.kommastellen > 18 ? ZahlAllgemein(wert, 15)
                               : ZahlFest(wert, a.genauigkeit, a.kommastellen);
}

namespace {

// Labels in fixed format keep at least 7 significant digits, more where the
// integer digits of the largest label and the decimals of the step need
// them; from 10^7 on they are scientific with 7 digits, as before.
int genauigkeitFuer(double min, double max, double s, int kommastellen) {
    const Ext groesste = std::max(std::fabs(Ext(min)), std::fabs(Ext(max))) + std::fabs(Ext(s));
    const int vorKomma = groesste >= 1 ? static_cast<int>(std::floor(std::log10(groesste))) + 1 : 1;
    if (vorKomma > 7 || kommastellen > 18) return 7;
    return std::clamp(vorKomma + kommastellen, 7, 18);
}

StrichAchse strichAchse(double min, double max, double s, int unten, int oben, int mindestens,
                        bool absteigend) {
    const int kommastellen = kommastellenFuer(s, mindestens);
    return {min,  max,          s,          unten,
            oben, kommastellen, absteigend, genauigkeitFuer(min, max, s, kommastellen)};
}

} // namespace

StrichAchse xStrichAchse(const PlotRahmen& r, double XSkal, int W) {
    return strichAchse(r.XMin, r.XMax, XSkal, 20, W - 10, 1, false);
}

StrichAchse yStrichAchse(const PlotRahmen& r, double YSkal, int H) {
    return strichAchse(r.YMin, r.YMax, YSkal, 10, H, 2, true);
}

std::vector<Teilstrich> teilstriche(const StrichAchse& a,
                                    const std::function<long long(long double)>& pixel) {
    std::vector<Teilstrich> aus;
    if (a.s == 0) return aus; // no ticks on an axis without a step
    const Ext s = a.s;
    const Ext u = std::nearbyint(static_cast<Ext>(a.min) / s);
    const Ext o = std::nearbyint(static_cast<Ext>(a.max) / s);
    if (!std::isfinite(u) || !std::isfinite(o)) return aus;
    const bool ab = a.absteigend;
    const Ext start = ab ? o : u, ende = ab ? u : o;
    if (ab ? ende > start : start > ende) return aus;

    // Along the loop the pixel never turns back: it only grows or only
    // shrinks. The ticks in the band form one run of indices.
    const auto pix = [&](Ext i) { return pixel(i * s); };
    const long long pStart = pix(start), pEnde = pix(ende);
    const bool wachsend = pEnde >= pStart;
    const auto davor = [&](long long p) { return wachsend ? p <= a.unten : p >= a.oben; };
    const auto dahinter = [&](long long p) { return wachsend ? p >= a.oben : p <= a.unten; };
    Ext erster = start;
    if (davor(pStart)) {
        if (davor(pEnde)) return aus;
        erster =
            naechster(letzterMit(start, ende, ab, start, [&](Ext i) { return davor(pix(i)); }), ab);
    }
    if (dahinter(pix(erster))) return aus;
    const Ext letzter =
        letzterMit(erster, ende, ab, erster, [&](Ext i) { return !dahinter(pix(i)); });

    // Labels run monotonically: a label equal to the one before (only where
    // a step is finer than 18 digits show) is left out, tick and all.
    const auto zeichne = [&](Ext i, long long p) {
        std::string text = strichText(a, i);
        if (!aus.empty() && aus.back().text == text) return;
        aus.push_back({p, std::move(text), i});
    };
    if (std::fabs(letzter - erster) <= 100000) {
        for (Ext i = erster;; i = naechster(i, ab)) {
            zeichne(i, pix(i));
            if (i == letzter) return aus;
        }
    }
    // So fine a step puts many ticks on every pixel, each covering the one
    // before: draw only the last tick of each pixel. The runs of indices of
    // neighbouring pixels are about equally long, so each run's length
    // guesses where the next one ends.
    Ext lauf = std::fabs(letzter - erster) / (std::llabs(pix(letzter) - pix(erster)) + 1);
    for (Ext i = erster;; i = naechster(i, ab)) {
        const long long p = pix(i);
        const Ext l = letzterMit(i, letzter, ab, ab ? i - lauf : i + lauf,
                                 [&](Ext k) { return pix(k) == p; });
        zeichne(l, p);
        if (l == letzter) return aus;
        if (i != erster) lauf = std::fabs(l - i);
        i = l;
    }
}

std::vector<KurvenPunkt> kurvenPunkte(const FitErgebnis& f, const PlotRahmen& r, int W, int H) {
    std::vector<KurvenPunkt> punkte;
    const std::optional<Modell> gefittet = modellAusTag(f.RegTyp);
    if (!gefittet) return punkte;
    const ModellEintrag& modell = modellEintrag(*gefittet);
    const Ext A = f.KoeffA, B = f.KoeffB, C = f.KoeffC;
    const KurvenKoeffizienten k{A, B, C, std::exp(A), std::exp(B)};
    for (int c = 0; c < W - 9; ++c) {
        const double x = static_cast<double>(c / static_cast<Ext>(r.XFaktor) + r.XMin);
        if (!modell.x->erlaubt(x)) continue;
        const double yd = static_cast<double>(modell.kurve(k, x));
        if (!std::isfinite(yd)) continue; // far outside the picture anyway
        const Ext zeile = (static_cast<Ext>(r.YMax) - yd) * r.YFaktor + 10;
        if (!(zeile > -2 && zeile < H + 2)) continue;
        punkte.push_back({c + 10, static_cast<int>(rnd(zeile)), static_cast<double>(zeile)});
    }
    return punkte;
}
