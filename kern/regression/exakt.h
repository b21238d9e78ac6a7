// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three fits in exact arithmetic, for series that lie on a binary grid
// of up to 112 bits (whole numbers, short decimals, decimal years and the like):
// the sums are exact integers, the normal equations are solved exactly, and
// each result is the exact least-squares solution rounded once to double.
// Each returns false, touching nothing, when the data do not fit the grid;
// otherwise it stores its results and raises the errors of the kernels.

#include "kern/basis/zustand.h"

bool exakteGerade(const TMessWerte& m, double& slope, double& intercept, double& r);
bool exakteUrsprungsgerade(const TMessWerte& m, double& a);
bool exakteParabel(const TMessWerte& m, double& a, double& b, double& c);

// A coefficient as it is stored. `exakt` is the value in extended precision
// or already rounded to double; `nichtNull` says that the true value is not
// 0. Beyond the double range it is the overflow error; so close to 0 that a
// double keeps not all of its digits (below the smallest normal double) it
// is a Datenfehler that says so: a zero or a subnormal would give a wrong
// equation and curve without a word.
double koeffizientPruefen(long double exakt, bool nichtNull);

// The text of that error.
extern const char* const unterlaufText;
