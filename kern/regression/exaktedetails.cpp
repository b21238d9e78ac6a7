// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/exaktedetails.h"

#include "kern/regression/bruch.h"
#include "kern/regression/raster.h"
#include "kern/regression/spaltensumme.h"

#include <cmath>
#include <gmpxx.h>

// With u = 2^eu (Su + U) and v = 2^ev (Sv + V), U and V integers, the basis
// φ(U) is (U, 1), (U) or (U², U, 1) and the normal equations G θ = r have
// integer entries. With D = det G and the adjugate A, θ = A r / D, the sum
// of squared residuals is Q / D with Q = D ΣV² - (A r)·r, and a stored
// coefficient g·θ (times a power of two, plus a constant) has the variance
// Q gᵀ A g / (D² (n - p)).

namespace {

using Matrix = std::array<std::array<mpz_class, 3>, 3>;
using Vektor = std::array<mpz_class, 3>;

// The value of a 113-bit-or-more rounding of z / n * 2^e.
__float128 quadQuotient(const mpz_class& z, const mpz_class& n, long e) {
    if (z == 0) return 0;
    mpz_class a = abs(z), b = abs(n);
    const long schub = 120 + static_cast<long>(mpz_sizeinbase(b.get_mpz_t(), 2)) -
                       static_cast<long>(mpz_sizeinbase(a.get_mpz_t(), 2));
    if (schub >= 0)
        a <<= schub;
    else
        b <<= -schub;
    mpz_class q = a / b;
    // q has about 120 bits: its upper and lower 64 are exact in a quad each.
    const mpz_class hoch = q >> 64;
    const mpz_class tief = q - (hoch << 64);
    const __float128 wert = ldexpq(static_cast<__float128>(mpz_get_ui(hoch.get_mpz_t())), 64) +
                            static_cast<__float128>(mpz_get_ui(tief.get_mpz_t()));
    const __float128 betrag = ldexpq(wert, static_cast<int>(e - schub));
    return (sgn(z) < 0) != (sgn(n) < 0) ? -betrag : betrag;
}

// The adjugate of the symmetric p x p matrix g, and its determinant.
mpz_class adjunkte(const Matrix& g, int p, Matrix& a) {
    if (p == 1) {
        a[0][0] = 1;
        return g[0][0];
    }
    if (p == 2) {
        a[0][0] = g[1][1];
        a[1][1] = g[0][0];
        a[0][1] = a[1][0] = -g[0][1];
        return g[0][0] * g[1][1] - g[0][1] * g[1][0];
    }
    const auto minor = [&](int i, int j) {
        const int r0 = i == 0 ? 1 : 0, r1 = i == 2 ? 1 : 2;
        const int c0 = j == 0 ? 1 : 0, c1 = j == 2 ? 1 : 2;
        return mpz_class(g[r0][c0] * g[r1][c1] - g[r0][c1] * g[r1][c0]);
    };
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) a[j][i] = ((i + j) % 2 ? -1 : 1) * minor(i, j);
    }
    return g[0][0] * a[0][0] + g[0][1] * a[1][0] + g[0][2] * a[2][0];
}

mpz_class quadratischeForm(const Matrix& a, const Vektor& g, int p) {
    mpz_class s = 0;
    for (int i = 0; i < p; ++i) {
        for (int j = 0; j < p; ++j) s += g[i] * a[i][j] * g[j];
    }
    return s;
}

// 1 - rest / summe as the exact fraction (summe - rest) / summe.
std::optional<double> einsMinus(const mpz_class& rest, const mpz_class& summe) {
    if (summe == 0) return std::nullopt;
    return quotient(summe - rest, summe, 0);
}

// A grid value as an integer, without a fresh allocation.
void setze(mpz_class& z, Int128 v) {
    const bool negativ = v < 0;
    __extension__ using Nat128 = unsigned __int128;
    const Nat128 betrag = negativ ? Nat128(0) - Nat128(v) : Nat128(v);
    mpz_set_ui(z.get_mpz_t(), static_cast<unsigned long>(betrag >> 64));
    mpz_mul_2exp(z.get_mpz_t(), z.get_mpz_t(), 64);
    mpz_add_ui(z.get_mpz_t(), z.get_mpz_t(), static_cast<unsigned long>(betrag));
    if (negativ) mpz_neg(z.get_mpz_t(), z.get_mpz_t());
}

} // namespace

std::optional<ExakteKennzahlen> exakteKennzahlen(Kern kern, const std::vector<double>& u,
                                                 const std::vector<double>& v) {
    const bool verschieben = kern != Kern::Ursprung;
    const RasterPaar r = raster(u, v, verschieben);
    if (!r.x.passt || !r.y.passt) return std::nullopt;
    const int p = koeffizientenZahl(kern);
    const size_t n = u.size();

    // Power sums Σ U^k (k = 1..4), Σ U^k V (k = 0..2) and Σ V², in place.
    mpz_class su1, su2, su3, su4, t0, t1, t2, svv, gu, gv, uu;
    for (size_t i = 0; i < n; ++i) {
        setze(gu, r.x.schritte2(u[i]));
        setze(gv, r.y.schritte2(v[i]));
        mpz_mul(uu.get_mpz_t(), gu.get_mpz_t(), gu.get_mpz_t());
        su1 += gu;
        su2 += uu;
        if (p == 3) {
            mpz_addmul(su3.get_mpz_t(), uu.get_mpz_t(), gu.get_mpz_t());
            mpz_addmul(su4.get_mpz_t(), uu.get_mpz_t(), uu.get_mpz_t());
            mpz_addmul(t2.get_mpz_t(), uu.get_mpz_t(), gv.get_mpz_t());
        }
        t0 += gv;
        mpz_addmul(t1.get_mpz_t(), gu.get_mpz_t(), gv.get_mpz_t());
        mpz_addmul(svv.get_mpz_t(), gv.get_mpz_t(), gv.get_mpz_t());
    }
    const mpz_class nn = static_cast<unsigned long>(n);
    Matrix g{}, a{};
    Vektor rechts{};
    if (kern == Kern::Polynom) {
        g = {{{su4, su3, su2}, {su3, su2, su1}, {su2, su1, nn}}};
        rechts = {t2, t1, t0};
    } else if (kern == Kern::Linear) {
        g = {{{su2, su1, 0}, {su1, nn, 0}, {0, 0, 0}}};
        rechts = {t1, t0, 0};
    } else {
        g[0][0] = su2;
        rechts[0] = t1;
    }
    const mpz_class det = adjunkte(g, p, a);
    Vektor zaehler{}; // θ · det
    for (int j = 0; j < p; ++j) {
        for (int k = 0; k < p; ++k) zaehler[j] += a[j][k] * rechts[k];
    }
    mpz_class q = det * svv; // rss · det, in grid units
    for (int j = 0; j < p; ++j) q -= zaehler[j] * rechts[j];

    // Per pair the residual det · V - Σ θ_j det φ_j(U), divided once.
    ExakteKennzahlen e;
    const long eu = r.x.exponent, ev = r.y.exponent;
    const mpz_class su = alsGanzzahl(r.x.mitte);
    e.angepasst.resize(n);
    e.residuum.resize(n);
    mpz_class z;
    for (size_t i = 0; i < n; ++i) {
        setze(gu, r.x.schritte2(u[i]));
        setze(gv, r.y.schritte2(v[i]));
        mpz_mul(z.get_mpz_t(), det.get_mpz_t(), gv.get_mpz_t());
        if (p == 3) {
            mpz_mul(uu.get_mpz_t(), gu.get_mpz_t(), gu.get_mpz_t());
            mpz_submul(z.get_mpz_t(), zaehler[0].get_mpz_t(), uu.get_mpz_t());
            mpz_submul(z.get_mpz_t(), zaehler[1].get_mpz_t(), gu.get_mpz_t());
            mpz_sub(z.get_mpz_t(), z.get_mpz_t(), zaehler[2].get_mpz_t());
        } else {
            mpz_submul(z.get_mpz_t(), zaehler[0].get_mpz_t(), gu.get_mpz_t());
            if (p == 2) mpz_sub(z.get_mpz_t(), z.get_mpz_t(), zaehler[1].get_mpz_t());
        }
        // 113 bits and more of the residual: rounding them to double again
        // errs only at an exact tie of the quad.
        const __float128 residuum = quadQuotient(z, det, ev);
        e.residuum[i] = static_cast<double>(residuum);
        e.angepasst[i] = static_cast<__float128>(v[i]) - residuum;
    }

    const long freiheitsgrade = static_cast<long>(n) - p;
    if (freiheitsgrade > 0) {
        const mpz_class nenner = det * det * freiheitsgrade;
        e.sigma = std::ldexp(wurzelQuotient(q * det, nenner), static_cast<int>(ev));
        // Per stored coefficient its gradient in θ and its power of two.
        using Koeffizient = std::pair<Vektor, long>;
        std::array<Koeffizient, 3> koeffizienten;
        const Vektor eins{1, 0, 0};
        switch (kern) {
        case Kern::Linear:
            koeffizienten[0] = Koeffizient{eins, ev - eu};
            koeffizienten[1] = Koeffizient{Vektor{-su, 1, 0}, ev};
            break;
        case Kern::Ursprung:
            koeffizienten[0] = Koeffizient{eins, ev - eu};
            break;
        case Kern::Polynom:
            koeffizienten[0] = Koeffizient{eins, ev - 2 * eu};
            koeffizienten[1] = Koeffizient{Vektor{-2 * su, 1, 0}, ev - eu};
            koeffizienten[2] = Koeffizient{Vektor{su * su, -su, 1}, ev};
            break;
        }
        for (size_t k = 0; k < static_cast<size_t>(p); ++k) {
            const auto& [gradient, exponent] = koeffizienten[k];
            e.standardfehler[k] =
                std::ldexp(wurzelQuotient(q * quadratischeForm(a, gradient, p), nenner),
                           static_cast<int>(exponent));
        }
    }
    // n Σ(V - V̄)² and the same with det, against rss · det · n.
    e.bestimmtheitZentriert = einsMinus(q * nn, det * (nn * svv - t0 * t0));
    if (!verschieben) e.bestimmtheitUnzentriert = einsMinus(q, det * svv);
    return e;
}
