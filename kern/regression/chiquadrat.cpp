// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/chiquadrat.h"

#include "kern/regression/tquantil.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

using Ext = long double;

constexpr Ext eps = std::numeric_limits<Ext>::epsilon();

// x^s e^-x / Γ(s), in logarithms so that large s and x do not overflow.
Ext vorfaktor(Ext s, Ext x) {
    return std::exp(s * std::log(x) - x - std::lgamma(s));
}

// P(s, x) by its power series, for x < s + 1.
Ext unteresGammaReihe(Ext s, Ext x) {
    // Each term is the one before times x / (s + k). With x < s + 1 that ratio is below 1 from the
    // start, and all terms are positive, so nothing cancels. For s = 1, x = 1 the sum 1 + 1/2 +
    // 1/6 + ... is e - 1, and the prefactor 1/e makes it 1 - 1/e.
    Ext glied = 1 / s, summe = glied;
    for (int k = 1; k < 100000; ++k) {
        glied *= x / (s + k);
        summe += glied;
        if (glied < summe * eps) break;
    }
    return summe * vorfaktor(s, x);
}

// Q(s, x) by its continued fraction (Lentz's method), for x >= s + 1.
Ext oberesGammaKettenbruch(Ext s, Ext x) {
    // Stands in for a vanishing denominator; the division by eps keeps its reciprocal within the
    // range of Ext.
    constexpr Ext winzig = std::numeric_limits<Ext>::min() / eps;
    Ext b = x + 1 - s;
    Ext c = 1 / winzig;
    Ext d = 1 / b;
    Ext h = d;
    for (int i = 1; i < 100000; ++i) {
        // For whole s this is 0 at i = s, and the fraction ends there: s = 1, x = 3 gives h = 1/3,
        // then a factor of 1, and with the prefactor 3 e^-3 the result e^-3.
        const Ext a = -i * (i - s);
        b += 2;
        d = a * d + b;
        if (std::fabs(d) < winzig) d = winzig;
        c = b + a / c;
        if (std::fabs(c) < winzig) c = winzig;
        d = 1 / d;
        const Ext faktor = d * c;
        h *= faktor;
        if (std::fabs(faktor - 1) < eps) break;
    }
    return h * vorfaktor(s, x);
}

} // namespace

long double oberesGamma(long double s, long double x) {
    if (std::isnan(s) || std::isnan(x) || !(s > 0) || x < 0) return NAN;
    // Must come before the series, whose prefactor takes log(x).
    if (x == 0) return 1;
    if (std::isinf(x)) return 0;
    // Very small Q belong to large x and come straight from the fraction; as 1 - P they would lose
    // their digits.
    if (x < s + 1) return 1 - unteresGammaReihe(s, x);
    return oberesGammaKettenbruch(s, x);
}

double chiQuadratWahrscheinlichkeit(double chiQuadrat, double freiheitsgrade) {
    // Two degrees of freedom and χ² = 6 give Q(1, 3) = e^-3, about 0.0498.
    return double(oberesGamma(Ext(freiheitsgrade) / 2, Ext(chiQuadrat) / 2));
}

ChiQuadratKennzahlen chiQuadratKennzahlen(const UnsicherheitsFit& f) {
    ChiQuadratKennzahlen k;
    k.chiQuadrat = double(f.chiQuadrat);
    k.freiheitsgrade = f.freiheitsgrade;
    if (f.freiheitsgrade > 0) {
        k.proFreiheitsgrad = double(f.chiQuadrat / f.freiheitsgrade);
        const Ext p = oberesGamma(Ext(f.freiheitsgrade) / 2, f.chiQuadrat / 2);
        k.wahrscheinlichkeit = double(p);
        // Tested on p before it is narrowed to double; the negated comparison also holds for a
        // NaN.
        k.wahrscheinlichkeitWinzig = !(p >= std::numeric_limits<double>::min());
    }
    return k;
}

KoeffizientenUnsicherheiten koeffizientenUnsicherheiten(const UnsicherheitsFit& f, bool skalieren) {
    const ModellEintrag& m = modellEintrag(*modellAusTag(f.fit.RegTyp));
    KoeffizientenUnsicherheiten u;
    u.skaliert = skalieren || !f.gewichtet;
    Ext faktor = 1;
    if (!u.skaliert) {
        u.bezug = "Unsicherheiten aus Δy und Δx, nicht skaliert";
        // With infinite degrees of freedom Student's t is the normal distribution: about 1.96,
        // leaving 2.5 % on each side.
        u.quantil = tQuantil(0.975, std::numeric_limits<double>::infinity());
    } else {
        u.bezug = f.gewichtet ? "Unsicherheiten mit χ²/f skaliert"
                              : "Unsicherheiten aus der Streuung der Residuen";
        // At f = 0 the quantile stays empty, so the loop below still lists names and values but no
        // errors or intervals.
        if (f.freiheitsgrade > 0) {
            faktor = f.chiQuadrat / f.freiheitsgrade;
            u.quantil = tQuantil(0.975, double(f.freiheitsgrade));
        } else {
            u.ohneGrund = "keine Freiheitsgrade (n = p)";
        }
    }

    const std::array<double, 3> gespeichert = {f.fit.KoeffA, f.fit.KoeffB, f.fit.KoeffC};
    const bool direkt = f.methode == FitMethode::Direkt;
    for (int i = 0; i < m.p(); ++i) {
        const ModellKoeffizient& z = m.koeffizienten[static_cast<std::size_t>(i)];
        const Ext wert = gespeichert[z.gespeichert];
        KoeffizientDetails k;
        k.name = z.name;
        k.wert = z.logarithmisch ? std::exp(wert) : wert;
        // On the logarithmic scale only for the log fit's logarithms.
        k.logarithmisch = z.logarithmisch && !direkt;
        k.fehlerBezug = k.logarithmisch ? "ln(" + k.name + ")" : k.name;
        if (u.quantil) {
            // The factor scales the variance, so it belongs under the root: variance 0.04 and χ²/f
            // = 2.25 give 0.3.
            Ext fehler = std::sqrt(f.kovarianz[z.gespeichert][z.gespeichert] * faktor);
            if (z.logarithmisch && direkt) fehler *= k.wert;
            const Ext halbe = Ext(*u.quantil) * fehler;
            k.standardfehler = fehler;
            if (k.logarithmisch) {
                // Lopsided around the value and always above 0: ln(10) ± 0.1 becomes about 9.05 to
                // 11.05.
                k.untereGrenze = std::exp(wert - halbe);
                k.obereGrenze = std::exp(wert + halbe);
                u.hinweise.push_back(k.name + ": Unsicherheit von " + k.fehlerBezug +
                                     "; Konfidenzintervall = exp(Intervall von " + k.fehlerBezug +
                                     ")");
            } else {
                k.untereGrenze = k.wert - halbe;
                k.obereGrenze = k.wert + halbe;
            }
        }
        u.koeffizienten.push_back(std::move(k));
    }
    return u;
}
