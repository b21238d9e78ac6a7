#pragma once
// The six regression models, held once: per model its menu entry, the
// logarithms taken of x and y (which also decide when the data allow it),
// the kernel, the curve formula and the equation and report texts (lines
// joined by CR LF). Whatever needs to know about models reads this table.

#include "base/zustand.h"

#include <array>
#include <string>

enum class Modell { Gerade = 1, Ursprungsgerade, Potenz, Exponentiell, Logarithmisch, Parabel };

// Which of the models that need logarithms the data allow.
struct ModellFreigabe {
    bool potenz = true;        // y = a x ^b: all x > 0 and all y > 0
    bool exponentiell = true;  // y = a b ^x: all y > 0
    bool logarithmisch = true; // y = a + b ln(x): all x > 0
};

struct ModellTexte {
    std::string gleichung;
    std::string bericht;
};

// The stored coefficients as the curve formulas read them, with their
// exponentials in extended precision.
struct KurvenKoeffizienten {
    long double A, B, C, eA, eB;
};

enum class Kern { Linear, Ursprung, Polynom };

struct ModellEintrag {
    Modell modell;
    const char* menueName; // object name of the menu item
    const char* menueText;
    bool lnX, lnY; // the kernel sees ln x, ln y
    Kern kern;
    // y at x, from the stored coefficients (x > 0 where the model takes ln x).
    long double (*kurve)(const KurvenKoeffizienten& k, long double x);
    // Throws the overflow error when an exponential of a coefficient lies
    // beyond the number range.
    ModellTexte (*texte)(const FitErgebnis& fit, double r);
};

// The models in menu order; a model's Tag is its number 1..6.
const std::array<ModellEintrag, 6>& modellTabelle();
const ModellEintrag& modellEintrag(Modell m);
// The entry of a Tag 1..6, or nothing.
const ModellEintrag* modellZuTag(int tag);
inline int modellTag(Modell m) {
    return static_cast<int>(m);
}

// Whether the data allow the model: a logarithm of x needs all x > 0, one
// of y all y > 0.
bool modellErlaubt(const ModellEintrag& e, const ModellFreigabe& f);

// Fills XReg and YReg for the model (1..6) with copies or natural
// logarithms of X and Y and runs its kernel with the coefficients of `fit`
// as result parameters. Returns r for the models fitted as straight lines
// with an intercept, else 0.
double modellRechnen(int modell, TMessWerte& messWerte, FitErgebnis& fit);

// The texts of a model from its stored coefficients.
ModellTexte modellTexte(int modell, const FitErgebnis& fit, double r);
