#include "regression/modelle.h"

#include "base/fehler.h"
#include "base/zahltexte.h"
#include "regression/kernels.h"

#include <cmath>

namespace {

const std::string L40(40, '-');
const std::string L30(30, '-');
const std::string NL = "\r\n";

std::string G(double v, int p) {
    return ZahlAllgemein(v, p);
}

// e^v in extended precision, handed to the text unrounded.
std::string Ge(double v, int p) {
    const long double e = std::exp(static_cast<long double>(v));
    if (std::isinf(e)) throw Gleitkommafehler(Gleitkommafehler::Art::Ueberlauf);
    return ZahlAllgemein(e, p);
}

double ln(double v) {
    return alsDouble(std::log(static_cast<long double>(v)));
}

using KK = KurvenKoeffizienten;

ModellTexte texteGerade(const FitErgebnis& f, double r) {
    const double A = f.KoeffA, B = f.KoeffB;
    return {"y = " + G(A, 10) + " x + " + G(B, 10),
            "Lineare Regression" + NL + L40 + NL + "y = ax + b" + NL + L40 + NL +
                "a = " + G(A, 10) + NL + "b = " + G(B, 10) + NL + L40 + NL + "r = " + G(r, 5)};
}

ModellTexte texteUrsprung(const FitErgebnis& f, double) {
    const double A = f.KoeffA;
    return {"y = " + G(A, 10) + " x", "Lineare Regression" + NL + "(Ursprungsgerade)" + NL + L40 +
                                          NL + "y = a x" + NL + L40 + NL + "a = " + G(A, 10)};
}

ModellTexte textePotenz(const FitErgebnis& f, double r) {
    const double A = f.KoeffA, B = f.KoeffB;
    return {"y = " + Ge(B, 10) + " x ^ " + G(A, 10),
            "Wurzelregression" + NL + L40 + NL + "y = a x^b" + NL + L40 + NL + "a = " + Ge(B, 10) +
                NL + "b = " + G(A, 10) + NL + L40 + NL + "r = " + G(r, 5)};
}

ModellTexte texteExponentiell(const FitErgebnis& f, double r) {
    const double A = f.KoeffA, B = f.KoeffB;
    return {"y = " + Ge(B, 8) + " * " + Ge(A, 8) + "^x",
            "Exponentielle Regression" + NL + L40 + NL + "y = a b^x" + NL + L40 + NL +
                "a = " + Ge(B, 8) + NL + "b = " + Ge(A, 8) + NL + L40 + NL + "r = " + G(r, 5)};
}

ModellTexte texteLogarithmisch(const FitErgebnis& f, double r) {
    const double A = f.KoeffA, B = f.KoeffB;
    return {"y = " + G(B, 5) + " + " + G(A, 5) + " * ln(x)",
            "Logarithmische Regression" + NL + L40 + NL + "y = a + b ln(x)" + NL + L40 + NL +
                "a = " + G(B, 5) + NL + "b = " + G(A, 5) + NL + L40 + NL + "r = " + G(r, 5)};
}

ModellTexte texteParabel(const FitErgebnis& f, double) {
    const double A = f.KoeffA, B = f.KoeffB, C = f.KoeffC;
    return {"y = " + G(A, 5) + " x² + " + G(B, 5) + "x +" + G(C, 5),
            "Quadratische Polynomregression" + NL + L30 + NL + "y=ax²+bx+c" + NL + L30 + NL +
                "a = " + G(A, 5) + NL + "b = " + G(B, 5) + NL + "c = " + G(C, 5)};
}

const std::array<ModellEintrag, 6> tabelle{{
    {Modell::Gerade, "yaxb1", "y = a x + b", false, false, Kern::Linear,
     [](const KK& k, long double x) { return k.A * x + k.B; }, texteGerade},
    {Modell::Ursprungsgerade, "yax1", "y = a x", false, false, Kern::Ursprung,
     [](const KK& k, long double x) { return k.A * x; }, texteUrsprung},
    {Modell::Potenz, "yaxb2", "y = a x ^b", true, true, Kern::Linear,
     [](const KK& k, long double x) { return std::pow(x, k.A) * k.eB; }, textePotenz},
    {Modell::Exponentiell, "yabx1", "y = a b ^x", false, true, Kern::Linear,
     [](const KK& k, long double x) { return std::pow(k.eA, x) * k.eB; }, texteExponentiell},
    {Modell::Logarithmisch, "yablnx1", "y = a + b ln(x)", true, false, Kern::Linear,
     [](const KK& k, long double x) { return k.A * std::log(x) + k.B; }, texteLogarithmisch},
    {Modell::Parabel, "yax2bxc1", "y=ax^2+bx+c", false, false, Kern::Polynom,
     [](const KK& k, long double x) { return k.A * x * x + k.B * x + k.C; }, texteParabel},
}};

} // namespace

const std::array<ModellEintrag, 6>& modellTabelle() {
    return tabelle;
}

const ModellEintrag& modellEintrag(Modell m) {
    return tabelle[static_cast<size_t>(modellTag(m) - 1)];
}

const ModellEintrag* modellZuTag(int tag) {
    return tag >= 1 && tag <= 6 ? &tabelle[static_cast<size_t>(tag - 1)] : nullptr;
}

bool modellErlaubt(const ModellEintrag& e, const ModellFreigabe& f) {
    if (e.lnX && e.lnY) return f.potenz;
    if (e.lnX) return f.logarithmisch;
    if (e.lnY) return f.exponentiell;
    return true;
}

double modellRechnen(int modell, TMessWerte& m, FitErgebnis& fit) {
    const ModellEintrag* e = modellZuTag(modell);
    if (!e) return 0;
    const size_t n = m.X.size();
    groesseSetzen(m.XReg, n);
    groesseSetzen(m.YReg, n);
    for (size_t i = 0; i < n; ++i) {
        m.XReg[i] = e->lnX ? ln(m.X[i]) : m.X[i];
        m.YReg[i] = e->lnY ? ln(m.Y[i]) : m.Y[i];
    }
    double r = 0;
    switch (e->kern) {
    case Kern::Ursprung:
        UrsprungsRegression(m, fit.KoeffA);
        break;
    case Kern::Polynom:
        PolynomRegression(m, fit.KoeffA, fit.KoeffB, fit.KoeffC);
        break;
    case Kern::Linear:
        LineareRegression(m, fit.KoeffA, fit.KoeffB, r);
        break;
    }
    return r;
}

ModellTexte modellTexte(int modell, const FitErgebnis& f, double r) {
    const ModellEintrag* e = modellZuTag(modell);
    return e ? e->texte(f, r) : ModellTexte{};
}
