// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Quantiles of Student's t distribution, computed from its distribution
// function rather than taken from a table.

// The p quantile of the t distribution with `freiheitsgrade` (> 0, not
// necessarily whole) degrees of freedom; an infinite number gives the
// standard normal quantile. p = 0 and p = 1 give -infinity and +infinity;
// p outside [0, 1], a number of degrees of freedom that is not positive,
// or NaN give NaN.
double tQuantil(double p, double freiheitsgrade);
