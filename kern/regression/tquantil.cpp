// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/tquantil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// The quantile is the root of ln P(T > t) = ln q in ln t (near the centre
// of ln P(|T| < t) = ln(1 - 2q)), found by Newton's method inside a bracket
// that shrinks with every step. In these variables the heavy tails of few
// degrees of freedom are nearly straight lines, so a rough start converges
// in a few steps. Both probabilities come from the regularized incomplete
// beta function, evaluated by its continued fraction in extended precision.
// For many degrees of freedom an expansion around the normal quantile is
// exact to double precision.

namespace {

using Ext = long double;

constexpr Ext eps = std::numeric_limits<Ext>::epsilon();

// ln Γ(a + b) - ln Γ(a) for 0 < b <= 1. For large a the two logarithms of
// the gamma function are huge and nearly equal; their difference then comes
// from Stirling's series without forming either.
Ext lnGammaZuwachs(Ext a, Ext b) {
    if (a < 20) return std::lgamma(a + b) - std::lgamma(a);
    // The series of ln Γ(z) - (z - 1/2) ln z + z - ln(2π)/2; for z >= 20 the
    // omitted terms lie below 1e-21.
    const auto reihe = [](Ext z) {
        const Ext z2 = 1 / (z * z);
        return (1.0L / 12 +
                z2 * (-1.0L / 360 +
                      z2 * (1.0L / 1260 +
                            z2 * (-1.0L / 1680 +
                                  z2 * (1.0L / 1188 + z2 * (-691.0L / 360360 + z2 / 156)))))) /
               z;
    };
    return (a - 0.5L) * std::log1p(b / a) + b * std::log(a + b) - b + reihe(a + b) - reihe(a);
}

// The continued fraction of the regularized incomplete beta function
// I_x(a, b) = x^a (1 - x)^b / (a B(a, b)) * K, evaluated by Lentz's method;
// it converges quickly for x < (a + 1) / (a + b + 2). y = 1 - x.
Ext betaKettenbruch(Ext a, Ext b, Ext x, Ext y) {
    constexpr Ext winzig = std::numeric_limits<Ext>::min() / eps;
    const auto nichtNull = [](Ext v) { return std::fabs(v) < winzig ? winzig : v; };
    Ext c = 1;
    // 1 - (a + b) x / (a + 1), without cancellation when x is near 1.
    Ext d = 1 / nichtNull(y + (1 - b) * x / (a + 1));
    Ext k = d;
    for (int m = 1; m <= 100000; ++m) {
        const Ext m2 = 2 * m;
        Ext glied = m * (b - m) * x / ((a - 1 + m2) * (a + m2));
        d = 1 / nichtNull(1 + glied * d);
        c = nichtNull(1 + glied / c);
        k *= d * c;
        glied = -(a + m) * (a + b + m) * x / ((a + m2) * (a + 1 + m2));
        d = 1 / nichtNull(1 + glied * d);
        c = nichtNull(1 + glied / c);
        const Ext faktor = d * c;
        k *= faktor;
        if (!(std::fabs(faktor - 1) >= eps)) break; // also ends on NaN
    }
    return k;
}

struct Verteilungswerte {
    Ext schwanz; // P(T > t)
    Ext mitte;   // P(|T| < t) = 1 - 2 P(T > t); each is computed where it is small
    Ext dichte;
};

// P(T > t) = I_x(ν/2, 1/2) / 2 with x = ν / (ν + t²), P(|T| < t) = I_y(1/2, ν/2)
// with y = 1 - x, and the density at t > 0.
Verteilungswerte tVerteilung(Ext t, Ext nu) {
    const Ext t2 = t * t;
    const Ext a = nu / 2, b = 0.5L;
    const Ext lnXa = -a * std::log1p(t2 / nu); // a ln x
    const Ext x = nu / (nu + t2);
    const Ext y = t2 / (nu + t2);             // 1 - x without cancellation
    const Ext zuwachs = lnGammaZuwachs(a, b); // ln Γ(a + b) - ln Γ(a)
    const Ext lnBeta = std::lgamma(b) - zuwachs;
    const Ext vorfaktor = std::exp(lnXa + b * std::log(y) - lnBeta);
    Verteilungswerte w;
    if (x < (a + 1) / (a + b + 2)) {
        w.schwanz = vorfaktor * betaKettenbruch(a, b, x, y) / a / 2;
        w.mitte = 1 - 2 * w.schwanz;
    } else {
        // Here t² < 3, so the tail exceeds 0.04 and loses little as the
        // complement of the central mass.
        w.mitte = vorfaktor * betaKettenbruch(b, a, y, x) / b;
        w.schwanz = (1 - w.mitte) / 2;
    }
    w.dichte =
        std::exp(zuwachs - (a + b) * std::log1p(t2 / nu)) / std::sqrt(nu * std::numbers::pi_v<Ext>);
    return w;
}

Verteilungswerte normalVerteilung(Ext z) {
    return {std::erfc(z / std::numbers::sqrt2_v<Ext>) / 2, std::erf(z / std::numbers::sqrt2_v<Ext>),
            std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi_v<Ext>)};
}

// The t > 0 with P(T > t) = q for 0 < q < 1/2, from the start t > 0. For
// q >= 1/4 it solves P(|T| < t) = mitte = 1 - 2q instead: near the centre
// that is the small figure, known to full precision.
template <class Verteilung> Ext quantil(Ext q, Ext mitte, Ext t, Verteilung verteilung) {
    const bool zentral = q >= 0.25L;
    const Ext ziel = zentral ? mitte : q;
    const Ext lnZiel = std::log(ziel);
    Ext unten = 0, oben = std::numeric_limits<Ext>::infinity();
    for (int schritt = 0; schritt < 200; ++schritt) {
        const Verteilungswerte w = verteilung(t);
        const Ext wert = zentral ? w.mitte : w.schwanz;
        const Ext steigung = zentral ? 2 * w.dichte : -w.dichte;
        if (wert == ziel) return t;
        // NaN comes from a t too large to square and counts as too large.
        if (zentral ? wert < ziel : wert > ziel) {
            unten = t;
            if (unten > std::numeric_limits<double>::max()) return unten;
        } else {
            oben = t;
        }
        Ext neu = t * std::exp((lnZiel - std::log(wert)) * wert / (t * steigung));
        if (!(neu > unten && neu < oben)) {
            neu = std::isinf(oben) ? 2 * t : (unten == 0 ? oben / 2 : std::sqrt(unten * oben));
        }
        if (std::fabs(neu - t) <= 4 * eps * t) return neu;
        t = neu;
    }
    return t;
}

// A start for the normal quantile: within 5e-4 by Hastings' rational
// approximation, near the centre by the slope of the distribution there.
Ext normalStart(Ext q, Ext mitte) {
    if (q >= 0.25L) return mitte * std::sqrt(std::numbers::pi_v<Ext> / 2);
    const Ext s = std::sqrt(-2 * std::log(q));
    return s - (2.515517L + s * (0.802853L + s * 0.010328L)) /
                   (1 + s * (1.432788L + s * (0.189269L + s * 0.001308L)));
}

// The first terms of the expansion of the t quantile in powers of 1/ν
// around the normal quantile z.
Ext tAusNormal(Ext z, Ext nu) {
    const Ext z2 = z * z;
    const Ext g1 = z * (z2 + 1) / 4;
    const Ext g2 = z * ((5 * z2 + 16) * z2 + 3) / 96;
    const Ext g3 = z * (((3 * z2 + 19) * z2 + 17) * z2 - 15) / 384;
    const Ext g4 = z * ((((79 * z2 + 776) * z2 + 1482) * z2 - 1920) * z2 - 945) / 92160;
    return z + (g1 + (g2 + (g3 + g4 / nu) / nu) / nu) / nu;
}

// Whether the expansion is exact to double precision; its omitted terms
// grow like z^11 / ν^5. Otherwise the continued fraction is, whose rounding
// errors grow like ν / z².
bool entwicklungGenau(Ext z, Ext nu) {
    return nu > 1000 * std::max(z * z, 4.0L);
}

} // namespace

double tQuantil(double p, double freiheitsgrade) {
    if (std::isnan(p) || std::isnan(freiheitsgrade) || p < 0 || p > 1 || freiheitsgrade <= 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (p == 0) return -std::numeric_limits<double>::infinity();
    if (p == 1) return std::numeric_limits<double>::infinity();
    if (p == 0.5) return 0;
    const bool rechts = p > 0.5;
    const Ext q = rechts ? 1 - Ext(p) : Ext(p);                 // exact
    const Ext mitte = rechts ? 2 * Ext(p) - 1 : 1 - 2 * Ext(p); // exact where it is used
    const Ext z = quantil(q, mitte, normalStart(q, mitte), normalVerteilung);
    const Ext nu = freiheitsgrade;
    Ext t;
    if (std::isinf(nu)) {
        t = z;
    } else if (entwicklungGenau(z, nu)) {
        t = tAusNormal(z, nu);
    } else {
        // With few degrees of freedom the tail falls like t^-ν; the start
        // solves that power law.
        const Ext start =
            nu < 2
                ? std::sqrt(nu) *
                      std::pow(nu * q * std::exp(std::lgamma(0.5L) - lnGammaZuwachs(nu / 2, 0.5L)),
                               -1 / nu)
                : tAusNormal(z, nu);
        t = quantil(q, mitte, start, [nu](Ext u) { return tVerteilung(u, nu); });
    }
    return static_cast<double>(rechts ? t : -t);
}
