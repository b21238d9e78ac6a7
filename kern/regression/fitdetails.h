// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures of a finished fit for a lab report: standard errors and 95 %
// confidence intervals of the coefficients, coefficients of determination,
// the residual standard deviation and the residual of every pair.

#include "kern/basis/zustand.h"
#include "kern/regression/modelle.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A figure that may be undefined; `grund` says why when it is.
struct Kennzahl {
    std::string bezeichnung;
    std::optional<double> wert;
    std::string grund;
    // The value is positive but below the smallest normal double, where a
    // double keeps too few of its digits: shown as fitDetailsWinzig.
    bool winzig = false;
};

// One coefficient in the model's own terms, as the report names it. Values
// and interval ends stay in extended precision: like the report, they may be
// exponentials of the stored coefficients.
struct KoeffizientDetails {
    std::string name; // "a", "b", "c"
    long double wert = 0;
    // For a multiplicative coefficient of a model fitted on logarithms the
    // standard error belongs to its logarithm, and the interval is the
    // exponential of the interval of the logarithm.
    bool logarithmisch = false;
    std::string fehlerBezug; // what the standard error belongs to: "a" or "ln(a)"
    // In extended precision: it may lie below the smallest normal double.
    std::optional<long double> standardfehler;
    std::optional<long double> untereGrenze, obereGrenze; // 95 % confidence interval
};

struct PaarDetails {
    double x = 0, y = 0;
    double angepasst = 0; // the model's y at x
    double residuum = 0;  // y minus the model's y
};

struct FitDetails {
    Modell modell = Modell::Gerade;
    std::string gleichungsform; // "y = a x^b"
    std::size_t n = 0;
    int p = 0;                    // number of coefficients
    long long freiheitsgrade = 0; // n - p
    // The 97.5 % quantile of Student's t for n - p degrees of freedom;
    // absent, like standard errors and intervals, when n - p < 1.
    std::optional<double> tQuantil;
    std::string ohneFehlerGrund; // why standard errors and intervals are absent
    std::vector<KoeffizientDetails> koeffizienten;
    std::vector<std::string> hinweise; // how intervals on the logarithmic scale are formed
    // The model's own R² first, then the R² in the original y.
    std::vector<Kennzahl> bestimmtheit;
    Kennzahl reststandardabweichung; // on the scale the kernel fitted
    std::vector<PaarDetails> paare;

    // Fits with uncertainties or fitted directly in y; empty for the plain fit.
    std::string verfahren;         // the report's line on how the fit was made
    std::string unsicherheitBezug; // where the coefficients' uncertainties come from
    // The intervals use the normal distribution's quantile (uncertainties as
    // given) in place of Student's t.
    bool normalQuantil = false;
    std::vector<Kennzahl> chiQuadrat; // χ², χ²/f, P(χ² ≥ observed) of a weighted fit
};

// The details of the fit of `fit.RegTyp` (a model's Tag) with the stored coefficients
// `fit.KoeffA`, `KoeffB`, `KoeffC` to the pairs x, y. The coefficient values
// are those stored; everything else comes from the same least-squares
// problem solved again on shifted and centred sums in extended precision, so
// that residuals of ill-conditioned data keep their digits, and exact data
// give residuals, standard errors and 1 - R² of exactly 0.
// Throws Datenfehler when there is no model, the series differ in length, a
// logarithm of the model does not exist, or the x do not determine the
// coefficients.
FitDetails fitDetails(const FitErgebnis& fit, const std::vector<double>& x,
                      const std::vector<double>& y);
