// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a fit with uncertainties was made, in the one line the report shows
// under the model's name.

#include "kern/regression/unsicherheitsfit.h"

#include <string>

// "Methode: " and, as they apply, the method of the models on logarithms
// ("auf Logarithmen" or "direkt in y (nichtlinear)"), the weights and the
// effective variance: "Methode: direkt in y (nichtlinear), gewichtet mit
// Δy, effektive Varianz mit Δx". Empty for a line, line through the origin
// or parabola fitted without any Δ, which is the plain fit.
std::string verfahrensZeile(const UnsicherheitsFit& f);
