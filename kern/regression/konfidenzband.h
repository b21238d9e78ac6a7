// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 95 % confidence band of a fitted curve's mean response: at x the
// curve ± t(0.975, n − p) · sqrt(φ(x)ᵀ C φ(x)), with C = σ² (ΦᵀΦ)⁻¹ the
// covariance of the kernel's coefficients (for a fit with uncertainties its
// own covariance, for a fit directly in y the Jacobian's at the optimum). It is formed where the
// kernel fitted (on ln x for the models that take it, so it has no value at x <= 0) and, for the
// models fitted on ln y, transformed back by exp: the band is then asymmetric about the curve.

#include "kern/basis/zustand.h"
#include "kern/regression/kleinstequadrate.h"
#include "kern/regression/unsicherheitsfit.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

// What the band needs at any x, as plain numbers: the stored fit, the
// kernel's frame (its input shifted and centred, the parabola's also
// scaled) and there the Cholesky factor L of ΦᵀΦ, σ and the t quantile.
struct Konfidenzband {
    FitErgebnis fit;
    AusgleichsRahmen rahmen;
    Matrix3 cholesky{};
    // For a fit with uncertainties or made directly in y its curve there, on
    // the kernel's scale (see UnsicherheitsFit): the band's centre keeps its
    // digits where the stored coefficients cancel. Otherwise the band lies
    // about the curve as it is drawn.
    std::optional<Vektor3> theta;
    double ankerX = 0, ankerY = 0; // of the transforms, as in UnsicherheitsFit
    long double sigma = 0;         // residual standard deviation on the kernel's scale
    long double t = 0;             // t(0.975, n - p), or the normal quantile
    // Fitted in y by Levenberg–Marquardt: the band is symmetric about the
    // curve, and for the models in ln y φ is scaled by ∂f/∂KoeffB = f.
    bool direkt = false;
};

// The band of the fit of `fit.RegTyp` (a model's Tag) with its stored
// coefficients to the pairs x, y; nothing when there are no degrees of
// freedom (n - p < 1) or the data give no fit of that model (no model,
// series of different length, a logarithm that does not exist, x that do
// not determine the coefficients).
std::optional<Konfidenzband> konfidenzband(const FitErgebnis& fit, const std::vector<double>& x,
                                           const std::vector<double>& y);

// The band of a fit with uncertainties or made directly in y, from its
// covariance (scaled by χ²/f when `skalieren`, and always for a fit without
// Δ) on the scale it was fitted; nothing when n - p < 1.
std::optional<Konfidenzband> konfidenzband(const UnsicherheitsFit& f, bool skalieren);

// The lower and upper y of the band at x; nothing where the model has no
// value or the band leaves the double range.
std::optional<std::pair<double, double>> bandBei(const Konfidenzband& band, double x);
