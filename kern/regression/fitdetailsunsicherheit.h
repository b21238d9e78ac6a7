// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The details of a fit with uncertainties or fitted directly in y: the
// residuals of its own coefficients, its weighted R² on the scale fitted (or
// the R² in y of a direct fit without Δ) and the R² in y, the coefficients'
// uncertainties from the fit's covariance, and for weighted fits χ² with its
// probability.

#include "kern/regression/fitdetails.h"
#include "kern/regression/unsicherheitsfit.h"

#include <vector>

// `skalieren`: the uncertainties scaled by χ²/f. Throws Datenfehler as
// fitDetails does.
FitDetails unsicherheitsDetails(const UnsicherheitsFit& f, const std::vector<double>& x,
                                const std::vector<double>& y, bool skalieren);
