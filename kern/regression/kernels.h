// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Least-squares fits on the kernel inputs XReg and YReg of a measurement set.
// Results are written to the reference parameters in the order given, each
// at the moment it is known, so a result stored before a failing operation
// stays stored. Failures throw Gleitkommafehler.

#include "kern/basis/zustand.h"

// y = slope * x + intercept, with the correlation coefficient r.
// Fewer than two distinct x: invalid operation before anything is stored.
void LineareRegression(const TMessWerte& m, double& slope, double& intercept, double& r);

// y = a * x. All x zero: invalid operation.
void UrsprungsRegression(const TMessWerte& m, double& a);

// y = a x^2 + b x + c, stored in the order c, b, a.
// Fewer than three distinct x: invalid operation before anything is stored.
void PolynomRegression(const TMessWerte& m, double& a, double& b, double& c);
