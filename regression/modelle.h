#pragma once
// The six regression models: preparing the kernel inputs, running the
// kernel, and the equation and report texts (lines joined by CR LF).

#include "app/zustand.h"

#include <string>

// Fills XReg and YReg for the model (1..6) with copies or natural
// logarithms of X and Y and runs its kernel with the coefficients of `fit`
// as result parameters. Returns r for models 1, 3, 4 and 5, else 0.
double modellRechnen(int modell, TMessWerte& messWerte, FitErgebnis& fit);

struct ModellTexte {
    std::string gleichung;
    std::string bericht;
};

// The texts of a model from its stored coefficients. Throws the overflow
// error when an exponential of a coefficient lies beyond the number range.
ModellTexte modellTexte(int modell, const FitErgebnis& fit, double r);
