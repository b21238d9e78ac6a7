#include "regression/modelle.h"

#include "app/fehler.h"
#include "app/zahltexte.h"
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

} // namespace

double modellRechnen(int modell, TMessWerte& m, FitErgebnis& fit) {
    const size_t n = m.X.size();
    groesseSetzen(m.XReg, n);
    groesseSetzen(m.YReg, n);
    const bool lnX = modell == 3 || modell == 5;
    const bool lnY = modell == 3 || modell == 4;
    for (size_t i = 0; i < n; ++i) {
        m.XReg[i] = lnX ? ln(m.X[i]) : m.X[i];
        m.YReg[i] = lnY ? ln(m.Y[i]) : m.Y[i];
    }
    double r = 0;
    switch (modell) {
    case 2:
        UrsprungsRegression(m, fit.KoeffA);
        break;
    case 6:
        PolynomRegression(m, fit.KoeffA, fit.KoeffB, fit.KoeffC);
        break;
    default:
        LineareRegression(m, fit.KoeffA, fit.KoeffB, r);
        break;
    }
    return r;
}

ModellTexte modellTexte(int modell, const FitErgebnis& f, double r) {
    const double A = f.KoeffA, B = f.KoeffB, C = f.KoeffC;
    switch (modell) {
    case 1:
        return {"y = " + G(A, 10) + " x + " + G(B, 10),
                "Lineare Regression" + NL + L40 + NL + "y = ax + b" + NL + L40 + NL +
                    "a = " + G(A, 10) + NL + "b = " + G(B, 10) + NL + L40 + NL + "r = " + G(r, 5)};
    case 2:
        return {"y = " + G(A, 10) + " x", "Lineare Regression" + NL + "(Ursprungsgerade)" + NL +
                                              L40 + NL + "y = a x" + NL + L40 + NL +
                                              "a = " + G(A, 10)};
    case 3:
        return {"y = " + Ge(B, 10) + " x ^ " + G(A, 10),
                "Wurzelregression" + NL + L40 + NL + "y = a x^b" + NL + L40 + NL +
                    "a = " + Ge(B, 10) + NL + "b = " + G(A, 10) + NL + L40 + NL + "r = " + G(r, 5)};
    case 4:
        return {"y = " + Ge(B, 8) + " * " + Ge(A, 8) + "^x",
                "Exponentielle Regression" + NL + L40 + NL + "y = a b^x" + NL + L40 + NL +
                    "a = " + Ge(B, 8) + NL + "b = " + Ge(A, 8) + NL + L40 + NL + "r = " + G(r, 5)};
    case 5:
        return {"y = " + G(B, 5) + " + " + G(A, 5) + " * ln(x)",
                "Logarithmische Regression" + NL + L40 + NL + "y = a + b ln(x)" + NL + L40 + NL +
                    "a = " + G(B, 5) + NL + "b = " + G(A, 5) + NL + L40 + NL + "r = " + G(r, 5)};
    case 6:
        return {"y = " + G(A, 5) + " x² + " + G(B, 5) + "x +" + G(C, 5),
                "Quadratische Polynomregression" + NL + L30 + NL + "y=ax²+bx+c" + NL + L30 + NL +
                    "a = " + G(A, 5) + NL + "b = " + G(B, 5) + NL + "c = " + G(C, 5)};
    default:
        return {};
    }
}
