// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact rational results rounded once to the nearest double.

#include <gmpxx.h>

// zaehler / nenner * 2^exponent. The divisor must not be 0.
double quotient(const mpz_class& zaehler, const mpz_class& nenner, long exponent);

// The square root of zaehler / nenner, both >= 0, nenner > 0.
double wurzelQuotient(const mpz_class& zaehler, const mpz_class& nenner);
