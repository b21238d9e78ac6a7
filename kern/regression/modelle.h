#pragma once
// The six regression models, held once: per model its menu entry, the
// logarithms taken of x and y (which also decide when the data allow it),
// the kernel, the curve formula, the coefficients as the texts name them
// and where they are stored, and the equation, report and details texts
// (report lines joined by CR LF). Whatever needs to know about models reads
// this table; a model's number, its Tag, is only for the menu and the stored
// fit result.

#include "kern/basis/zustand.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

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

// The least-squares kernels: a straight line with intercept (which also
// gives r), a line through the origin, a parabola.
enum class Kern { Linear, Ursprung, Polynom };

// The number of coefficients a kernel fits.
constexpr int koeffizientenZahl(Kern k) {
    return k == Kern::Polynom ? 3 : k == Kern::Linear ? 2 : 1;
}

// A coefficient as the model's texts name it.
struct ModellKoeffizient {
    const char* name;   // "a", "b", "c"
    int gespeichert;    // 0: KoeffA, 1: KoeffB, 2: KoeffC
    bool logarithmisch; // stored as its natural logarithm
};

struct ModellEintrag {
    Modell modell;
    const char* menueName; // object name of the menu item
    const char* menueText;
    bool lnX, lnY; // the kernel sees ln x, ln y
    Kern kern;
    // y at x, from the stored coefficients (x > 0 where the model takes ln x).
    long double (*kurve)(const KurvenKoeffizienten& k, long double x);
    // a, b, c in the texts' order, as many as the kernel fits.
    std::array<ModellKoeffizient, 3> koeffizienten;
    int stellen;              // significant digits of the coefficients in the texts
    const char* gleichung;    // the equation field, {a}, {b}, {c} standing for the values
    const char* titel;        // the report's heading
    const char* form;         // the equation form of the report and the details
    int linie;                // the length of the report's rules
    const char* bestimmtheit; // the details' label of the model's own R²

    int p() const { return koeffizientenZahl(kern); }
};

// The models in menu order; a model's Tag is its number 1..6.
const std::array<ModellEintrag, 6>& modellTabelle();
const ModellEintrag& modellEintrag(Modell m);
// The model of a Tag 1..6, or nothing.
std::optional<Modell> modellAusTag(int tag);
inline int modellTag(Modell m) {
    return static_cast<int>(m);
}

// Whether the data allow the model: a logarithm of x needs all x > 0, one
// of y all y > 0.
bool modellErlaubt(Modell m, const ModellFreigabe& f);

// Whether the logarithms the model takes of x or y, rounded to double, would
// cost printed digits: their spread is small beside their size (x = 10^6 + k/4).
// Such data are fitted on logarithms relative to the first value in extended
// precision; other data on the logarithms as doubles, which on a binary grid
// give the exact least-squares solution.
bool logarithmenRelativ(const ModellEintrag& e, const std::vector<double>& x,
                        const std::vector<double>& y);

// Fills XReg and YReg for the model with copies or natural logarithms of X
// and Y and runs its kernel with the coefficients of `fit` as result
// parameters; narrow logarithms (logarithmenRelativ) are fitted as a line on
// the relative logarithms instead of the kernel's doubles. Returns r for the models fitted as
// straight lines with an intercept, else 0.
double modellRechnen(Modell m, TMessWerte& messWerte, FitErgebnis& fit);

// The texts of a model from its stored coefficients. Throws the overflow
// error when an exponential of a coefficient lies beyond the number range.
ModellTexte modellTexte(Modell m, const FitErgebnis& fit, double r);
