// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fits that take the measurement uncertainties into account: the data with
// their optional Δy and Δx, the method, and the result every such fit gives
// (the coefficients in the stored form of the plain fit, so that equation,
// report and curve read them unchanged, with their covariance and χ²).

#include "kern/basis/fehler.h"
#include "kern/basis/zustand.h"
#include "kern/regression/kleinstequadrate.h"
#include "kern/regression/modelle.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

// How the models 3 to 5 are fitted: as straight lines on logarithms, or by
// least squares in y itself.
enum class FitMethode { Logarithmen, Direkt };

// The pairs and their standard uncertainties, viewed where the caller
// keeps them; a series Δy or Δx is either empty (not given) or as long as x.
struct FitDaten {
    std::span<const double> x, y;
    std::span<const double> dy, dx;
};

struct FitOptionen {
    FitMethode methode = FitMethode::Logarithmen;
    int hoechstRunden = 100;   // weighted fits of the effective variance
    int hoechstSchritte = 500; // Levenberg–Marquardt steps of one round
};

// Indexed like KoeffA, KoeffB, KoeffC.
using Kovarianz = Matrix3;

struct UnsicherheitsFit {
    FitErgebnis fit; // RegTyp and the coefficients in their stored form
    // Direkt only when fitted by Levenberg–Marquardt; a line, line through
    // the origin or parabola is least squares in y either way.
    FitMethode methode = FitMethode::Logarithmen;
    std::size_t n = 0;
    int p = 0;
    long long freiheitsgrade = 0; // n - p
    // Δy or Δx were given: the σ below are those uncertainties. Otherwise
    // every σ is 1 and only the residual variance gives the scale.
    bool gewichtet = false;
    bool mitDy = false;            // Δy were given
    bool effektiveVarianz = false; // Δx were given
    int runden = 0;                // weighted fits made until the parameters settled
    int schritte = 0;              // Levenberg–Marquardt steps of the last round
    // Σ ((v - f(u)) / σ)² on the scale that was fitted: ln y for the models
    // fitted on ln y, y otherwise.
    long double chiQuadrat = 0;
    // The covariance of the stored coefficients for the σ as given (unscaled).
    Kovarianz kovarianz{};
    // The weighted correlation coefficient of the straight lines with intercept.
    std::optional<double> r;
    // The same covariance in the frame of kleinstequadrate.h, where it keeps
    // its digits far from the data: G⁻¹ = (L Lᵀ)⁻¹ with the Cholesky factor
    // L of G = Σ ω φφᵀ. For the fits on the kernel's scale G is the weighted
    // kernel's; for the direct fits the Jacobian's at the optimum, whose row
    // s (u, 1) at a pair is the basis φ(u) (u = ln x, or x for y = a b^x)
    // times s = ∂f/∂KoeffB, with ω = s²/σ².
    AusgleichsRahmen rahmen;
    Matrix3 cholesky{};
    // The fitted curve in that frame: v(u) = rahmen.v.lage() +
    // θ·φ(rahmen.t(u)), u and v the kernel's input and value (see
    // kernEingabe). Far from 0 it keeps the digits that the stored
    // coefficients, rounded to double, lose to cancellation.
    Vektor3 theta{};
    // The transforms are taken relative to these (Achsentransformation::relativ):
    // u = ln(x / ankerX) for the models that take ln x, v = ln(y / ankerY) for
    // those that take ln y; 0 for the identity. The direct fit takes v = ln y
    // itself (Achsentransformation::nullstelle).
    double ankerX = 0, ankerY = 0;
    // Σ (v - v̄)²/σ² on the scale that was fitted, about the weighted mean v̄
    // (Σ v²/σ² for the line through the origin): with χ² the weighted R².
    long double streuung = 0;
};

// How a fit was made, as the weighted and the direct fit record it alike.
inline void verfahrenSetzen(UnsicherheitsFit& f, FitMethode methode, std::size_t n, int p,
                            bool mitDy, bool mitDx, int runden) {
    f.methode = methode;
    f.n = n;
    f.p = p;
    f.freiheitsgrade = static_cast<long long>(n) - p;
    f.gewichtet = mitDy || mitDx;
    f.mitDy = mitDy;
    f.effektiveVarianz = mitDx;
    f.runden = runden;
}

// The kernel's input u of x and its value v of y in the frame of the fit:
// the transform relative to the anchor, x and y themselves for the identity.
long double kernEingabe(const UnsicherheitsFit& f, double x);
long double kernZiel(const UnsicherheitsFit& f, double y);

// The fitted v at the kernel input u (see theta).
long double kernWert(const UnsicherheitsFit& f, long double u);

// A stored coefficient (0: KoeffA, 1: KoeffB, 2: KoeffC) rounded to double.
// Beyond the double range it is the overflow error; a model coefficient
// other than 0 that lies below the smallest normal double, or a stored
// logarithm whose exponential lies below the extended range, is the plain
// fit's message that it cannot be stored.
double koeffizientSpeichern(const ModellEintrag& m, int gespeichert, long double wert);

// The messages of the effective variance: a pair whose σ comes out 0 (no
// Δy, and the curve horizontal there), and rounds that do not settle.
Datenfehler ohneUnsicherheit(std::size_t paar);
Datenfehler keineRuhe(int runden);

// χ² beyond the double range: the σ are far too small for the scatter.
Datenfehler chiQuadratZuGross();

// Checks the data for the model: equal lengths, every Δ a positive finite
// number, the logarithms the model takes defined. Throws Datenfehler naming
// the pair.
void fitDatenPruefen(Modell m, const FitDaten& d);

// The fit of the model by the chosen method. The direct fit is least
// squares in y by Levenberg–Marquardt for the models that take logarithms;
// for the others it is the weighted linear fit, which is least squares in y
// already. Throws Datenfehler when the data do not allow the fit or the
// iteration does not settle, with the reason.
UnsicherheitsFit anpassen(Modell m, const FitDaten& d, const FitOptionen& o = {});
