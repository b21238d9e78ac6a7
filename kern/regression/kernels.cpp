// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/kernels.h"

#include "kern/basis/fehler.h"
#include "kern/basis/fortschritt.h"
#include "kern/regression/exakt.h"

#include <cmath>

// Data on a binary grid of up to 112 bits (nearly all data typed in) are fitted
// exactly. Other data, such as logarithms, are first shifted by the first
// pair, so that equal values give deviations of exactly 0, and then centred
// on their means. Sums of centred values do not cancel: the closing formulas
// over raw power sums lose every digit when x lies far from 0 compared with
// its spread.

namespace {

using Ext = long double;

[[noreturn]] void ungueltig() {
    throw Gleitkommafehler(Gleitkommafehler::Art::Ungueltig);
}

double koeffizient(Ext v) {
    if (std::isnan(v)) ungueltig();
    return koeffizientPruefen(v, v != 0);
}

// Mean of the shifted series and whether it holds at least `noetig` distinct values.
struct Verschiebung {
    double x0 = 0, y0 = 0; // the first pair
    Ext mx = 0, my = 0;    // means of x - x0 and y - y0
    Ext weiteste = 0;      // the largest |x - x0|
};

template <bool mitWeite> Verschiebung verschiebung(const TMessWerte& m, size_t n) {
    Verschiebung v;
    v.x0 = m.XReg[0];
    v.y0 = m.YReg[0];
    Ext sx = 0, sy = 0, weiteste = 0;
    inBloecken(0, n, [&](size_t i) {
        const Ext dx = Ext(m.XReg[i]) - v.x0;
        sx += dx;
        sy += Ext(m.YReg[i]) - v.y0;
        if constexpr (mitWeite) weiteste = std::max(weiteste, std::fabs(dx));
    });
    v.weiteste = weiteste;
    v.mx = sx / n;
    v.my = sy / n;
    return v;
}

// True when x holds at least `noetig` (2 or 3) distinct values.
bool verschiedeneX(const std::vector<double>& x, size_t n, int noetig) {
    const double a = x[0];
    size_t i = 1;
    while (i < n && x[i] == a) ++i;
    if (i == n) return false;
    if (noetig == 2) return true;
    const double b = x[i];
    for (; i < n; ++i) {
        if (x[i] != a && x[i] != b) return true;
    }
    return false;
}

} // namespace

void LineareRegression(const TMessWerte& m, double& slope, double& intercept, double& r) {
    const size_t n = m.XReg.size();
    if (n == 0) ungueltig();
    if (exakteGerade(m, slope, intercept, r)) return;
    if (!verschiedeneX(m.XReg, n, 2)) ungueltig();
    const Verschiebung v = [&] {
        const Fortschrittsabschnitt abschnitt(0, 0.5);
        return verschiebung<false>(m, n);
    }();
    const Fortschrittsabschnitt abschnitt(0.5, 1);
    Ext cxy = 0, cxx = 0, cyy = 0;
    inBloecken(0, n, [&](size_t i) {
        const Ext u = (Ext(m.XReg[i]) - v.x0) - v.mx;
        const Ext w = (Ext(m.YReg[i]) - v.y0) - v.my;
        cxy += u * w;
        cxx += u * u;
        cyy += w * w;
    });
    const double steigung = koeffizient(teile(cxy, cxx));
    const Ext xQuer = v.x0 + v.mx;
    const Ext yQuer = v.y0 + v.my;
    const double achse = koeffizient(yQuer - Ext(steigung) * xQuer);
    slope = steigung;
    intercept = achse;
    r = alsDouble(teile(cxy, std::sqrt(cxx * cyy)));
}

void UrsprungsRegression(const TMessWerte& m, double& a) {
    if (exakteUrsprungsgerade(m, a)) return;
    const size_t n = m.XReg.size();
    Ext sxy = 0, sxx = 0;
    inBloecken(0, n, [&](size_t i) {
        const Ext x = m.XReg[i];
        sxy += x * m.YReg[i];
        sxx += x * x;
    });
    a = koeffizient(teile(sxy, sxx));
}

void PolynomRegression(const TMessWerte& m, double& a, double& b, double& c) {
    const size_t n = m.XReg.size();
    if (n == 0) ungueltig();
    if (exakteParabel(m, a, b, c)) return;
    if (!verschiedeneX(m.XReg, n, 3)) ungueltig();
    const Verschiebung v = [&] {
        const Fortschrittsabschnitt abschnitt(0, 0.3);
        return verschiebung<true>(m, n);
    }();

    // Scale the centred x by a power of two (exact) so that |t| <= 1:
    // |x - x0 - mx| is at most the largest |x - x0| plus |mx|.
    const int k = std::ilogb(v.weiteste + std::fabs(v.mx)) + 1;

    // Normal equations of w = A t^2 + B t + C over centred t and w. Two
    // loops of few sums each keep every sum in a register of the x87 stack.
    const Ext skala = std::ldexp(1.0L, -k);
    const Ext x0 = v.x0, y0 = v.y0, mx = v.mx, my = v.my;
    Ext s1 = 0, s2 = 0, s3 = 0, s4 = 0;
    {
        const Fortschrittsabschnitt abschnitt(0.3, 0.65);
        inBloecken(0, n, [&](size_t i) {
            const Ext t = ((m.XReg[i] - x0) - mx) * skala;
            const Ext tt = t * t;
            s1 += t;
            s2 += tt;
            s3 += tt * t;
            s4 += tt * tt;
        });
    }
    Ext t0 = 0, t1 = 0, t2 = 0;
    {
        const Fortschrittsabschnitt abschnitt(0.65, 1);
        inBloecken(0, n, [&](size_t i) {
            const Ext t = ((m.XReg[i] - x0) - mx) * skala;
            const Ext w = (m.YReg[i] - y0) - my;
            t0 += w;
            t1 += t * w;
            t2 += t * t * w;
        });
    }
    const Ext s0 = static_cast<Ext>(n);
    // Cramer's rule on
    //   A s4 + B s3 + C s2 = t2
    //   A s3 + B s2 + C s1 = t1
    //   A s2 + B s1 + C s0 = t0
    const Ext det = s4 * (s2 * s0 - s1 * s1) - s3 * (s3 * s0 - s1 * s2) + s2 * (s3 * s1 - s2 * s2);
    const Ext detA = t2 * (s2 * s0 - s1 * s1) - s3 * (t1 * s0 - s1 * t0) + s2 * (t1 * s1 - s2 * t0);
    const Ext detB = s4 * (t1 * s0 - t0 * s1) - t2 * (s3 * s0 - s1 * s2) + s2 * (s3 * t0 - t1 * s2);
    const Ext detC = s4 * (s2 * t0 - s1 * t1) - s3 * (s3 * t0 - s2 * t1) + t2 * (s3 * s1 - s2 * s2);
    const Ext A = std::ldexp(teile(detA, det), -2 * k);
    const Ext B = std::ldexp(teile(detB, det), -k);
    const Ext C = teile(detC, det);

    // Back to x: with u = x - xc and w = y - yc,
    // y = A x^2 + (B - 2 A xc) x + (A xc^2 - B xc + C + yc).
    const Ext xc = v.x0 + v.mx;
    const Ext yc = v.y0 + v.my;
    const double cc = koeffizient((A * xc - B) * xc + C + yc);
    const double bb = koeffizient(B - 2 * A * xc);
    const double aa = koeffizient(A);
    c = cc;
    b = bb;
    a = aa;
}
