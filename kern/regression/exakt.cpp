// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/exakt.h"

#include "kern/basis/fehler.h"
#include "kern/basis/fortschritt.h"
#include "kern/basis/nebeneinander.h"
#include "kern/regression/bruch.h"
#include "kern/regression/raster.h"
#include "kern/regression/spaltensumme.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// With x = 2^ex X, X = Sx + u and y = 2^ey Y, Y = Sy + v, the kernels sum
// powers of the integers u and v exactly and turn the solution in u and v
// back into one in x and y before the single rounding. Values of one limb,
// nearly all data typed in, take the short way.

namespace {

[[noreturn]] void ungueltig() {
    throw Gleitkommafehler(Gleitkommafehler::Art::Ungueltig);
}

// An exact quotient; 0/0 is an invalid operation, as in the closing formulas.
// A coefficient beyond the range of a double ends the fit before anything is
// stored, so that no stale or zeroed coefficient meets the texts.
double teileExakt(const mpz_class& z, const mpz_class& n, long exponent) {
    if (n == 0) {
        throw Gleitkommafehler(z == 0 ? Gleitkommafehler::Art::Ungueltig
                                      : Gleitkommafehler::Art::DivisionDurchNull);
    }
    return koeffizientPruefen(quotient(z, n, exponent), z != 0);
}

// The deviations of pair i in grid steps, in L limbs.
template <int L>
[[gnu::always_inline]] inline std::pair<Glieder<L>, Glieder<L>>
paar(const Raster& x, const Raster& y, double xi, double yi) {
    if constexpr (L == 1) {
        return {zerlege<1>(x.schritte1(xi)), zerlege<1>(y.schritte1(yi))};
    } else {
        return {zerlege<L>(x.schritte2(xi)), zerlege<L>(y.schritte2(yi))};
    }
}

// The sums are exact integers, so pieces summed apart add up to the same
// bits: millions of pairs are summed in two halves at once, one on a thread
// of its own. `summe(anfang, ende)` gives the sums of a piece.
template <class Summen, class F> Summen inHaelften(size_t n, F summe) {
    if (n < (size_t(1) << 16)) return summe(size_t(0), n);
    const size_t mitte = n / 2 / blockPaare * blockPaare;
    Summen erste, zweite;
    nebeneinander([&] { zweite = summe(mitte, n); }, [&] { erste = summe(size_t(0), mitte); });
    erste += zweite;
    return erste;
}

// The grid of a fit's series as the first fifth of the fit, the sums as the rest.
RasterPaar rasterSuchen(const TMessWerte& m, bool verschieben) {
    const Fortschrittsabschnitt abschnitt(0, 0.2);
    return raster(m.XReg, m.YReg, verschieben);
}

// Sums of the line: n, u, v, u u, u v, v v.
struct GeradenSummen {
    mpz_class n, u, v, uu, uv, vv;
    GeradenSummen& operator+=(const GeradenSummen& b) {
        n += b.n;
        u += b.u;
        v += b.v;
        uu += b.uu;
        uv += b.uv;
        vv += b.vv;
        return *this;
    }
};

// mitV: with the sum of v v, which the origin line does not need.
template <int L, bool mitV>
GeradenSummen geradenSummen(const RasterPaar& g, const TMessWerte& m, size_t von, size_t n) {
    const Raster rx = g.x, ry = g.y;
    const double *xs = m.XReg.data(), *ys = m.YReg.data();
    Spaltensumme<L> su, sv;
    Spaltensumme<2 * L> suu, suv, svv;
    for (size_t anfang = von; anfang < n; anfang += blockPaare) {
        const size_t ende = std::min(n, anfang + blockPaare);
        Blocksumme<L> bu, bv;
        Blocksumme<2 * L> buu, buv, bvv;
        for (size_t i = anfang; i < ende; ++i) {
            const auto [u, v] = paar<L>(rx, ry, xs[i], ys[i]);
            bu.plus(u);
            bv.plus(v);
            buu.plusQuadrat(u);
            buv.plus(u, v);
            if constexpr (mitV) bvv.plusQuadrat(v);
        }
        blockMelden(ende - von, n - von);
        su.plus(bu);
        sv.plus(bv);
        suu.plus(buu);
        suv.plus(buv);
        svv.plus(bvv);
    }
    return {static_cast<unsigned long>(n - von),
            su.wert(),
            sv.wert(),
            suu.wert(),
            suv.wert(),
            svv.wert()};
}

template <int L, bool mitV> GeradenSummen geradenSummen(const RasterPaar& g, const TMessWerte& m) {
    return inHaelften<GeradenSummen>(m.XReg.size(), [&](size_t von, size_t bis) {
        return geradenSummen<L, mitV>(g, m, von, bis);
    });
}

// Sums of the parabola: s[k] of u^k (k = 0..4), t[k] of u^k v (k = 0..2).
struct ParabelSummen {
    mpz_class s[5], t[3];
    ParabelSummen& operator+=(const ParabelSummen& b) {
        for (int k = 0; k < 5; ++k) s[k] += b.s[k];
        for (int k = 0; k < 3; ++k) t[k] += b.t[k];
        return *this;
    }
};

// Q: the limbs of a square u u, 2 L or, for short deviations, 2 L - 1.
template <int L, int Q>
ParabelSummen parabelSummen(const RasterPaar& g, const TMessWerte& m, size_t von, size_t n) {
    const Raster rx = g.x, ry = g.y;
    const double *xs = m.XReg.data(), *ys = m.YReg.data();
    Spaltensumme<L> s1, t0;
    Spaltensumme<Q> s2;
    Spaltensumme<2 * L> t1;
    Spaltensumme<Q + L> s3, t2;
    Spaltensumme<2 * Q> s4;
    for (size_t anfang = von; anfang < n; anfang += blockPaare) {
        const size_t ende = std::min(n, anfang + blockPaare);
        Blocksumme<L> b1, c0;
        Blocksumme<Q> b2;
        Blocksumme<2 * L> c1;
        Blocksumme<Q + L> b3, c2;
        Blocksumme<2 * Q> b4;
        for (size_t i = anfang; i < ende; ++i) {
            const auto [u, v] = paar<L>(rx, ry, xs[i], ys[i]);
            const Glieder<Q> uu = quadrat<L, Q>(u);
            b1.plus(u);
            b2.plus(uu);
            b3.plus(uu, u);
            b4.plusQuadrat(uu);
            c0.plus(v);
            c1.plus(u, v);
            c2.plus(uu, v);
        }
        blockMelden(ende - von, n - von);
        s1.plus(b1);
        s2.plus(b2);
        s3.plus(b3);
        s4.plus(b4);
        t0.plus(c0);
        t1.plus(c1);
        t2.plus(c2);
    }
    return {{static_cast<unsigned long>(n - von), s1.wert(), s2.wert(), s3.wert(), s4.wert()},
            {t0.wert(), t1.wert(), t2.wert()}};
}

template <int L, int Q> ParabelSummen parabelSummen(const RasterPaar& g, const TMessWerte& m) {
    return inHaelften<ParabelSummen>(
        m.XReg.size(), [&](size_t von, size_t bis) { return parabelSummen<L, Q>(g, m, von, bis); });
}

mpz_class mitte(const Raster& r) {
    return alsGanzzahl(r.mitte);
}

} // namespace

const char* const unterlaufText =
    "Ein Koeffizient liegt so nahe an 0, dass er nicht als Zahl gespeichert werden kann "
    "(Betrag unter 2.2E-308); die Werte sind für eine Regression zu weit gespreizt";

double koeffizientPruefen(long double exakt, bool nichtNull) {
    const double d = alsDouble(exakt);
    if (nichtNull && std::fabs(d) < std::numeric_limits<double>::min())
        throw Datenfehler(unterlaufText);
    return d;
}

bool exakteGerade(const TMessWerte& m, double& slope, double& intercept, double& r) {
    const RasterPaar g = rasterSuchen(m, true);
    if (!g.x.passt || !g.y.passt) return false;
    const Fortschrittsabschnitt abschnitt(0.2, 1);
    const GeradenSummen s =
        g.glieder() == 1 ? geradenSummen<1, true>(g, m) : geradenSummen<2, true>(g, m);
    // n times the centred sums of squares and products.
    const mpz_class dx = s.n * s.uu - s.u * s.u, dxy = s.n * s.uv - s.u * s.v,
                    dy = s.n * s.vv - s.v * s.v;
    const long ex = g.x.exponent, ey = g.y.exponent;
    const mpz_class sx = mitte(g.x), sy = mitte(g.y);
    if (dx == 0) ungueltig(); // all x equal
    const double steigung = teileExakt(dxy, dx, ey - ex);
    const double achse = teileExakt(s.uu * s.v - s.u * s.uv - sx * dxy + sy * dx, dx, ey);
    slope = steigung;
    intercept = achse;
    if (dy == 0) ungueltig(); // all y equal: r is 0/0
    const double betrag = wurzelQuotient(dxy * dxy, dx * dy);
    r = dxy < 0 ? -betrag : betrag;
    return true;
}

bool exakteUrsprungsgerade(const TMessWerte& m, double& a) {
    const RasterPaar g = rasterSuchen(m, false);
    if (!g.x.passt || !g.y.passt) return false;
    const Fortschrittsabschnitt abschnitt(0.2, 1);
    const GeradenSummen s =
        g.glieder() == 1 ? geradenSummen<1, false>(g, m) : geradenSummen<2, false>(g, m);
    a = teileExakt(s.uv, s.uu, long(g.y.exponent) - g.x.exponent);
    return true;
}

bool exakteParabel(const TMessWerte& m, double& a, double& b, double& c) {
    const RasterPaar g = rasterSuchen(m, true);
    if (!g.x.passt || !g.y.passt) return false;
    const Fortschrittsabschnitt abschnitt(0.2, 1);
    const ParabelSummen p = g.glieder() == 1 ? parabelSummen<1, 2>(g, m)
                            : g.x.kurz       ? parabelSummen<2, 3>(g, m)
                                             : parabelSummen<2, 4>(g, m);
    const mpz_class &s0 = p.s[0], &s1 = p.s[1], &s2 = p.s[2], &s3 = p.s[3], &s4 = p.s[4];
    const mpz_class &t0 = p.t[0], &t1 = p.t[1], &t2 = p.t[2];
    // Cramer's rule on the normal equations of v = A u^2 + B u + C:
    //   A s4 + B s3 + C s2 = t2
    //   A s3 + B s2 + C s1 = t1
    //   A s2 + B s1 + C s0 = t0
    const mpz_class m00 = s2 * s0 - s1 * s1, m01 = s3 * s0 - s1 * s2, m02 = s3 * s1 - s2 * s2;
    const mpz_class det = s4 * m00 - s3 * m01 + s2 * m02;
    const mpz_class detA = t2 * m00 - s3 * (t1 * s0 - s1 * t0) + s2 * (t1 * s1 - s2 * t0);
    const mpz_class detB = s4 * (t1 * s0 - t0 * s1) - t2 * m01 + s2 * (s3 * t0 - t1 * s2);
    const mpz_class detC = s4 * (s2 * t0 - s1 * t1) - s3 * (s3 * t0 - s2 * t1) + t2 * m02;
    if (det == 0) ungueltig(); // fewer than three distinct x
    // Back to x and y: with X = Sx + u and Y = Sy + v,
    // Y = A X^2 + (B - 2 A Sx) X + (A Sx^2 - B Sx + C + Sy).
    const long ex = g.x.exponent, ey = g.y.exponent;
    const mpz_class sx = mitte(g.x), sy = mitte(g.y);
    const double cc = teileExakt((sx * detA - detB) * sx + detC + sy * det, det, ey);
    const double bb = teileExakt(detB - 2 * sx * detA, det, ey - ex);
    const double aa = teileExakt(detA, det, ey - 2 * ex);
    c = cc;
    b = bb;
    a = aa;
    return true;
}
