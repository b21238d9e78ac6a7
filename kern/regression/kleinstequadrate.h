// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The least-squares problem of a kernel (a line, a line through the origin,
// a parabola) set up in a frame where its sums do not cancel, shared by the
// fits with weights, the details of every fit and the confidence band.
//
// The kernel input u becomes t = ((u - erster) - mittel) · skala: shifted by
// a first value and by the mean of the shifted values (or by a weighted mean
// alone), the parabola's also scaled by a power of two; the line through the
// origin keeps its raw u. The basis φ(t) is (t, 1), (t) or (t², t, 1), and
// the normal equations G θ = r with G = Σ ω φφᵀ are solved by Cholesky's
// method, G = L Lᵀ: G⁻¹ is the covariance of θ for weights ω = 1/σ², and a
// variance gᵀ G⁻¹ g is |L⁻¹ g|², a sum of squares that cannot go negative.
// The stored coefficients are M θ + c, M from the frame alone.

#include "kern/regression/modelle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

using Vektor3 = std::array<long double, 3>;
using Matrix3 = std::array<Vektor3, 3>;

// A shift by `erster`, then by `mittel`.
struct Zentrum {
    long double erster = 0, mittel = 0;
    long double zentriert(long double w) const { return (w - erster) - mittel; }
    long double lage() const { return erster + mittel; }
};

// The shift by the first value and the mean of the values shifted by it.
Zentrum zentrum(std::span<const double> werte);

struct AusgleichsRahmen {
    Kern kern = Kern::Linear;
    Zentrum u, v; // both 0 for the line through the origin
    long double skala = 1;

    long double t(long double ui) const { return u.zentriert(ui) * skala; }
    long double w(long double vi) const { return v.zentriert(vi); }
    Vektor3 phi(long double ti) const {
        switch (kern) {
        case Kern::Linear:
            return {ti, 1, 0};
        case Kern::Ursprung:
            return {ti, 0, 0};
        case Kern::Polynom:
            return {ti * ti, ti, 1};
        }
        return {};
    }
    // φ at a kernel input.
    Vektor3 basis(long double ui) const { return phi(t(ui)); }
};

// The parabola's scale: the power of two that brings the farthest centred u
// into [1/2, 1). `u(i)` gives the n kernel inputs.
template <class U> long double parabelSkala(const Zentrum& z, std::size_t n, const U& u) {
    long double weiteste = 0;
    for (std::size_t i = 0; i < n; ++i) weiteste = std::max(weiteste, std::fabs(z.zentriert(u(i))));
    return weiteste > 0 ? std::ldexp(1.0L, -(std::ilogb(weiteste) + 1)) : 1.0L;
}

// The frame of the kernel on the centres given (ignored for the line
// through the origin).
template <class U>
AusgleichsRahmen ausgleichsRahmen(Kern k, const Zentrum& u, const Zentrum& v, std::size_t n,
                                  const U& werte) {
    if (k == Kern::Ursprung) return {k, {}, {}, 1};
    AusgleichsRahmen r{k, u, v, 1};
    if (k == Kern::Polynom) r.skala = parabelSkala(u, n, werte);
    return r;
}

// The centres of u and v on their weighted means, each shifted by the first
// value first.
template <class U, class V, class W>
std::array<Zentrum, 2> gewichteteZentren(std::size_t n, const U& u, const V& v, const W& w) {
    const long double u0 = u(0), v0 = v(0);
    long double sw = 0, su = 0, sv = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const long double wi = w(i);
        sw += wi;
        su += wi * (u(i) - u0);
        sv += wi * (v(i) - v0);
    }
    return {Zentrum{u0 + su / sw, 0}, Zentrum{v0 + sv / sw, 0}};
}

// G = Σ ω φφᵀ, r = Σ ω φ w and Σ ω w² in the frame, w the centred v.
struct Normalgleichungen {
    Matrix3 g{};
    Vektor3 rechts{};
    long double sww = 0;
};

template <class U, class V, class W>
Normalgleichungen normalgleichungen(const AusgleichsRahmen& r, std::size_t n, const U& u,
                                    const V& v, const W& omega) {
    const int p = koeffizientenZahl(r.kern);
    Normalgleichungen e;
    for (std::size_t i = 0; i < n; ++i) {
        const Vektor3 phi = r.basis(u(i));
        const long double w = r.w(v(i)), oi = omega(i);
        for (int j = 0; j < p; ++j) {
            e.rechts[j] += oi * phi[j] * w;
            for (int k = 0; k <= j; ++k) e.g[j][k] += oi * phi[j] * phi[k];
        }
        e.sww += oi * w * w;
    }
    for (int j = 0; j < p; ++j) {
        for (int k = j + 1; k < p; ++k) e.g[j][k] = e.g[k][j];
    }
    return e;
}

// Whether the n kernel inputs u(i) determine the coefficients: some u other
// than 0 for the line through the origin, else as many distinct u as there
// are coefficients. Rounding would let a singular G pass its Cholesky
// factorisation with a tiny pivot.
template <class U> bool koeffizientenBestimmt(Kern k, std::size_t n, const U& u) {
    if (k == Kern::Ursprung) {
        for (std::size_t i = 0; i < n; ++i) {
            if (u(i) != 0) return true;
        }
        return false;
    }
    std::vector<long double> verschieden;
    for (std::size_t i = 0; i < n; ++i) {
        const long double w = u(i);
        if (std::find(verschieden.begin(), verschieden.end(), w) == verschieden.end()) {
            verschieden.push_back(w);
            if (static_cast<int>(verschieden.size()) >= koeffizientenZahl(k)) return true;
        }
    }
    return false;
}

// Throws Datenfehler saying what the model needs when the u do not determine
// its coefficients.
void bestimmtheitPruefen(Kern k, bool bestimmt);

// The lower Cholesky factor L of G; false when G is not positive definite in
// the arithmetic at hand.
bool cholesky(const Matrix3& g, int p, Matrix3& l);

// The message when it is not.
[[noreturn]] void zuDicht();

// L z = r by forward substitution.
Vektor3 vorwaerts(const Matrix3& l, const Vektor3& r, int p);

// Lᵀ θ = z by back substitution.
Vektor3 rueckwaerts(const Matrix3& l, const Vektor3& z, int p);

// |L⁻¹ g|.
long double laenge(const Matrix3& l, const Vektor3& g, int p);

// G⁻¹ = L⁻ᵀ L⁻¹.
Matrix3 inverse(const Matrix3& l, int p);

// M of the stored coefficients M θ + c (rows in the order KoeffA, KoeffB,
// KoeffC); c is v's centre at the constant coefficient.
Matrix3 koeffizientenAbbildung(const AusgleichsRahmen& r);
