// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The direct fit in y of the models that take logarithms (y = a x^b,
// y = a b^x, y = a + b ln(x)): least squares in y by Levenberg–Marquardt,
// weighted with 1/Δy² when Δy are given, with the effective variance when
// Δx are given. The coefficients are those the log fit stores (b and ln a,
// ln b and ln a, b and a), so a and b stay positive where the model needs it.

#include "kern/regression/unsicherheitsfit.h"

#include <array>

// Started from the log fit (weighted with Δ(ln y) = Δy/y when Δy are given).
// Ends when a Gauss–Newton step changes every coefficient by less than
// 1e-12 of its value or its standard uncertainty; otherwise throws
// Datenfehler with the reason: no convergence within the steps allowed, a
// singular Jacobian, a value beyond the number range, or no step that
// lowers the sum of squares.
UnsicherheitsFit direkterFit(Modell m, const FitDaten& d, const FitOptionen& o = {});

// The same from the given stored coefficients (KoeffA, KoeffB).
UnsicherheitsFit direkterFit(Modell m, const FitDaten& d, const FitOptionen& o,
                             const std::array<long double, 2>& start);
