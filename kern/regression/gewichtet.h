// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Weighted least squares of the three kernels, and the weighted fit of the
// models on the kernel's scale with the effective variance when Δx are
// given.

#include "kern/regression/unsicherheitsfit.h"

#include <array>
#include <optional>
#include <span>

struct GewichteterKern {
    std::array<long double, 3> koeffizienten{}; // in the order KoeffA, KoeffB, KoeffC
    Kovarianz kovarianz{};                      // for weights 1/σ²
    long double chiQuadrat = 0;                 // Σ w (v - f(u))²
    std::optional<double> r;                    // weighted r of the line with intercept
    AusgleichsRahmen rahmen;                    // where the covariance was formed
    Matrix3 cholesky{};                         // of G there
    Vektor3 theta{};                            // the solution there
    long double streuung = 0;                   // Σ w (v - v̄_w)², Σ w v² through the origin
};

// The kernel fitted to v over u with weights w (all > 0), on sums centred
// on the weighted means in extended precision. Throws Datenfehler when the
// u do not determine the coefficients.
GewichteterKern gewichteterKern(Kern k, std::span<const long double> u,
                                std::span<const long double> v, std::span<const long double> w);

// Whether the coefficients of two successive steps agree to 1e-12, each
// measured against its value or its standard uncertainty, whichever is
// larger (a coefficient near 0 has no relative change).
bool eingeschwungen(const std::array<long double, 3>& alt, const std::array<long double, 3>& neu,
                    const Kovarianz& kovarianz, int p);

// The share of an iteration done after k passes or rounds, of a number not
// known ahead: it approaches 1.
inline double iterationsAnteil(long k) {
    return double(k) / double(k + 4);
}

// The rounds of the effective variance settle linearly: each change is
// about q times the last. A round's change times q / (1 - q) bounds what
// the rounds still to come would add, so the rounds stop when that lies far
// below the last printed digit of every coefficient (measured as in
// eingeschwungen) and of χ².
class Ruhe {
public:
    // True when the round from `alt` to `neu` leaves nothing to come that a
    // printed digit would show.
    bool erreicht(const std::array<long double, 3>& alt, const std::array<long double, 3>& neu,
                  long double chiAlt, long double chiNeu, const Kovarianz& kovarianz, int p);

private:
    long double m_letzte = -1; // the relative change of the last round
};

// The model fitted on its kernel's scale (ln y with Δ(ln y) = Δy/y, ln x
// with Δ(ln x) = Δx/x, as the transforms carry them) with weights 1/σ²,
// σ² = Δv² + (f′(u)·Δu)², repeated with the new slopes until coefficients and
// χ² settle (see Ruhe). The transforms are taken relative to the first x and
// y (Achsentransformation::relativ).
UnsicherheitsFit gewichteterFit(Modell m, const FitDaten& d, const FitOptionen& o = {});
