// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The figures of the fit details in exact arithmetic, for kernel inputs that
// lie on a binary grid of up to 112 bits (see raster.h), as the coefficients
// of such data already are: the least-squares problem is solved in integers,
// so residuals, standard errors and the residual standard deviation are 0
// where those of the exact solution are, and every figure is the exact
// value rounded to double.

#include "kern/regression/modelle.h"

#include <array>
#include <optional>
#include <quadmath.h>
#include <vector>

struct ExakteKennzahlen {
    // Per pair the model's value on the kernel's scale, within 2^-112 of it,
    // so that y - exp(value) keeps its digits; and the kernel input less it,
    // the exact residual rounded to double.
    std::vector<__float128> angepasst;
    std::vector<double> residuum;
    // Per stored coefficient (KoeffA, KoeffB, KoeffC, as far as the model
    // has them) the standard error, and the residual standard deviation;
    // absent without degrees of freedom.
    std::array<std::optional<double>, 3> standardfehler;
    std::optional<double> sigma;
    // 1 - rss / Σ(w - w̄)² and 1 - rss / Σw², absent where the sum is 0.
    std::optional<double> bestimmtheitZentriert, bestimmtheitUnzentriert;
};

// Nothing when the kernel inputs u, v lie on no such grid. The caller has
// checked that u holds enough distinct values for the kernel.
std::optional<ExakteKennzahlen> exakteKennzahlen(Kern kern, const std::vector<double>& u,
                                                 const std::vector<double>& v);
