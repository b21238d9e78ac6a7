// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The regression models, held once: a model is one row of the table at the
// end of this file, with its menu entry, the transforms of x and y it is
// fitted on (which also decide when the data allow it), the kernel, the curve
// formula, the coefficients as the texts name them and where they are stored,
// and the equation, report and details texts (report lines joined by CR LF).
// Whatever needs to know about models reads this table; a model's number,
// its Tag, is its place in the table, for the menu and the stored fit result.

#include "kern/basis/zustand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <quadmath.h>
#include <span>
#include <string>
#include <vector>

// ln(w / anker) for w, anker > 0. Near the anchor it is log1p of the
// relative distance, which keeps the digits that tell close values apart:
// ln 1000000.25 - ln 1000000 in extended precision keeps 7 digits fewer.
long double lnRelativ(double w, double anker);

// What a model fits on instead of x or y: u = f(w). The kernel sees f of
// the values; the fits with uncertainties take u relative to an anchor, the
// first value, in extended precision (the identity's anchor is 0, which
// leaves the values as they are).
struct Achsentransformation {
    const char* name; // as the texts write it, "ln" in "ln(y)"; empty for the identity
    bool identisch;   // u = w: the series itself is the kernel's input
    long double (*hin)(long double w);
    long double (*zurueck)(long double u);
    // The same in 113 bits, where y - f⁻¹(…) must keep the digits that cancel.
    __float128 (*hin113)(__float128 w);
    __float128 (*zurueck113)(__float128 u);
    // f(w) - f(anker) in extended precision, exact where w is near the anchor.
    long double (*relativ)(double w, double anker);
    // Δu = f′(w)·Δw, and back Δw = Δu / f′(w) at w.
    long double (*unsicherheit)(long double dw, long double w);
    long double (*unsicherheitZurueck)(long double du, long double w);
    // f⁻¹(f(w) + d), and w minus it without cancelling.
    long double (*verschoben)(long double w, long double d);
    long double (*abstand)(long double w, long double d);
    // Whether f of these values, rounded to double, would cost printed digits
    // (their spread is small beside their size); then u is taken relative to
    // the first value in extended precision. Null: never.
    bool (*eng)(const std::vector<double>& w);
    // The values f takes; null: all. The domain as the messages say it.
    bool (*imBereich)(double w);
    const char* bedingung; // "> 0", as in "x > 0"
    const char* bereich;   // "größer als 0", as in "alle x größer als 0"
    // The w with f(w) = 0: the anchor of values taken on the transform's own
    // scale, as the direct fit takes y.
    double nullstelle;

    bool erlaubt(double w) const { return !imBereich || imBereich(w); }
    // The anchor of a series: its first value, or none for the identity.
    double anker(double erster) const { return identisch ? nullstelle : erster; }
};

inline constexpr Achsentransformation identitaet{
    "",
    true,
    [](long double w) { return w; },
    [](long double u) { return u; },
    [](__float128 w) { return w; },
    [](__float128 u) { return u; },
    [](double w, double anker) { return static_cast<long double>(w) - anker; },
    [](long double dw, long double) { return dw; },
    [](long double du, long double) { return du; },
    [](long double w, long double d) { return w + d; },
    [](long double, long double d) { return -d; },
    nullptr,
    nullptr,
    "",
    "",
    0,
};

inline constexpr Achsentransformation logarithmus{
    "ln",
    false,
    [](long double w) { return std::log(w); },
    [](long double u) { return std::exp(u); },
    [](__float128 w) { return logq(w); },
    [](__float128 u) { return expq(u); },
    lnRelativ,
    [](long double dw, long double w) { return dw / w; },
    [](long double du, long double w) { return du * w; },
    [](long double w, long double d) { return w * std::exp(d); },
    [](long double w, long double d) { return -w * std::expm1(d); },
    // Rounded to double, a logarithm errs by up to 2^-53 of its size; beside
    // a spread more than 2^4 times smaller that may reach the printed digits.
    [](const std::vector<double>& w) {
        if (w.empty()) return false;
        const auto [kleinster, groesster] = std::minmax_element(w.begin(), w.end());
        if (!(*kleinster > 0)) return false;
        const long double lnK = std::log(static_cast<long double>(*kleinster));
        const long double lnG = std::log(static_cast<long double>(*groesster));
        return std::max(std::fabs(lnK), std::fabs(lnG)) > 16 * (lnG - lnK);
    },
    [](double w) { return w > 0; },
    "> 0",
    "größer als 0",
    1,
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

// The identities of the rows, in the table's order; a model's Tag is its number.
enum class Modell { Gerade = 1, Ursprungsgerade, Potenz, Exponentiell, Logarithmisch, Parabel };

struct ModellEintrag {
    Modell modell;
    const char* menueName; // object name of the menu item
    const char* menueText;
    // What the kernel sees of x and y.
    const Achsentransformation* x;
    const Achsentransformation* y;
    Kern kern;
    // y at x, from the stored coefficients (x in the domain of the transform of x).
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
    // Fitted on something else than x and y themselves.
    bool transformiert() const { return !x->identisch || !y->identisch; }
};

// One row per model, in menu order: its menu entry, the transforms of x and
// y, the kernel, the curve; its coefficients (name, stored in KoeffA | KoeffB
// | KoeffC, stored as a logarithm) and their digits; the equation, the
// report's heading, the equation form, the report's rules, the label of its
// own R².
// clang-format off
inline constexpr ModellEintrag modellZeilen[] = {
    {Modell::Gerade, "yaxb1", "y = a x + b", &identitaet, &identitaet, Kern::Linear,
     [](const KurvenKoeffizienten& k, long double x) { return k.A * x + k.B; },
     {{{"a", 0, false}, {"b", 1, false}}}, 10,
     "y = {a} x + {b}", "Lineare Regression", "y = ax + b", 40,
     "R² (zentriert)"},
    {Modell::Ursprungsgerade, "yax1", "y = a x", &identitaet, &identitaet, Kern::Ursprung,
     [](const KurvenKoeffizienten& k, long double x) { return k.A * x; },
     {{{"a", 0, false}}}, 10,
     "y = {a} x", "Lineare Regression\r\n(Ursprungsgerade)", "y = a x", 40,
     "R² (unzentriert)"},
    {Modell::Potenz, "yaxb2", "y = a x ^b", &logarithmus, &logarithmus, Kern::Linear,
     [](const KurvenKoeffizienten& k, long double x) { return std::pow(x, k.A) * k.eB; },
     {{{"a", 1, true}, {"b", 0, false}}}, 10,
     "y = {a} x ^ {b}", "Wurzelregression", "y = a x^b", 40,
     "R² der Geraden in ln(y) über ln(x)"},
    {Modell::Exponentiell, "yabx1", "y = a b ^x", &identitaet, &logarithmus, Kern::Linear,
     [](const KurvenKoeffizienten& k, long double x) { return std::pow(k.eA, x) * k.eB; },
     {{{"a", 1, true}, {"b", 0, true}}}, 8,
     "y = {a} * {b}^x", "Exponentielle Regression", "y = a b^x", 40,
     "R² der Geraden in ln(y) über x"},
    {Modell::Logarithmisch, "yablnx1", "y = a + b ln(x)", &logarithmus, &identitaet, Kern::Linear,
     [](const KurvenKoeffizienten& k, long double x) { return k.A * std::log(x) + k.B; },
     {{{"a", 1, false}, {"b", 0, false}}}, 5,
     "y = {a} + {b} * ln(x)", "Logarithmische Regression", "y = a + b ln(x)", 40,
     "R² der Geraden in y über ln(x)"},
    {Modell::Parabel, "yax2bxc1", "y=ax^2+bx+c", &identitaet, &identitaet, Kern::Polynom,
     [](const KurvenKoeffizienten& k, long double x) { return k.A * x * x + k.B * x + k.C; },
     {{{"a", 0, false}, {"b", 1, false}, {"c", 2, false}}}, 5,
     "y = {a} x² + {b}x +{c}", "Quadratische Polynomregression", "y=ax²+bx+c", 30,
     "R² (zentriert)"},
};
// clang-format on

struct ModellTexte {
    std::string gleichung;
    std::string bericht;
};

// The models in menu order; a model's Tag is its number, from 1 to the
// table's size.
std::span<const ModellEintrag> modellTabelle();
const ModellEintrag& modellEintrag(Modell m);
// The model of a Tag, or nothing.
std::optional<Modell> modellAusTag(int tag);
inline int modellTag(Modell m) {
    return static_cast<int>(m);
}

// The models the data do not allow: a value outside the domain of a
// transform the model takes. Nothing known about the data allows every model.
struct ModellFreigabe {
    std::vector<Modell> gesperrt;
};

// From each row's domain tests, one pass per transform.
ModellFreigabe modellFreigabe(const std::vector<double>& x, const std::vector<double>& y);
bool modellErlaubt(Modell m, const ModellFreigabe& f);

// Whether the transforms the model takes of x or y, rounded to double, would
// cost printed digits (Achsentransformation::eng, x = 10^6 + k/4). Such data
// are fitted on values relative to the first in extended precision; other
// data on the transformed values as doubles, which on a binary grid give the
// exact least-squares solution.
bool logarithmenRelativ(const ModellEintrag& e, const std::vector<double>& x,
                        const std::vector<double>& y);

// Fills XReg and YReg for the model with copies or the transforms of X
// and Y and runs its kernel with the coefficients of `fit` as result
// parameters; narrow logarithms (logarithmenRelativ) are fitted as a line on
// the relative values instead of the kernel's doubles. Returns r for the models fitted as
// straight lines with an intercept, else 0.
double modellRechnen(Modell m, TMessWerte& messWerte, FitErgebnis& fit);

// The texts of a model from its stored coefficients. Throws the overflow
// error when an exponential of a coefficient lies beyond the number range.
ModellTexte modellTexte(Modell m, const FitErgebnis& fit, double r);
