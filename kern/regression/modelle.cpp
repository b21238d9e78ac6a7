#include "kern/regression/modelle.h"

#include "kern/basis/fehler.h"
#include "kern/basis/fortschritt.h"
#include "kern/basis/nebeneinander.h"
#include "kern/basis/zahltexte.h"
#include "kern/regression/exakt.h"
#include "kern/regression/kernels.h"
#include "kern/regression/unsicherheitsfit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const std::string NL = "\r\n";

double ln(double v) {
    return alsDouble(std::log(static_cast<long double>(v)));
}

using KK = KurvenKoeffizienten;

// The coefficient as the texts show it: a coefficient stored as its
// logarithm is shown as e^v in extended precision, unrounded to double.
std::string koeffizientText(const ModellKoeffizient& k, const FitErgebnis& f, int stellen) {
    const std::array<double, 3> gespeichert = {f.KoeffA, f.KoeffB, f.KoeffC};
    const double v = gespeichert[static_cast<size_t>(k.gespeichert)];
    if (!k.logarithmisch) return ZahlAllgemein(v, stellen);
    const long double e = std::exp(static_cast<long double>(v));
    if (std::isinf(e)) throw Gleitkommafehler(Gleitkommafehler::Art::Ueberlauf);
    // Below the extended range it would read 0.
    if (!(e >= std::numeric_limits<long double>::min())) throw Datenfehler(unterlaufText);
    return ZahlAllgemein(e, stellen);
}

// The pattern with {a}, {b}, {c} replaced by the texts of those coefficients.
std::string einsetzen(const char* muster, const std::array<std::string, 3>& werte) {
    std::string text;
    for (const char* c = muster; *c; ++c) {
        if (c[0] == '{' && c[1] >= 'a' && c[1] <= 'c' && c[2] == '}') {
            text += werte[static_cast<size_t>(c[1] - 'a')];
            c += 2;
        } else {
            text += *c;
        }
    }
    return text;
}

// One row per model: its menu entry, the logarithms, the kernel, the curve;
// its coefficients (name, stored in KoeffA | KoeffB | KoeffC, stored as a
// logarithm) and their digits; the equation, the report's heading, the
// equation form, the report's rules, the label of its own R².
// clang-format off
const std::array<ModellEintrag, 6> tabelle{{
    {Modell::Gerade, "yaxb1", "y = a x + b", false, false, Kern::Linear,
     [](const KK& k, long double x) { return k.A * x + k.B; },
     {{{"a", 0, false}, {"b", 1, false}}}, 10,
     "y = {a} x + {b}", "Lineare Regression", "y = ax + b", 40,
     "R² (zentriert)"},
    {Modell::Ursprungsgerade, "yax1", "y = a x", false, false, Kern::Ursprung,
     [](const KK& k, long double x) { return k.A * x; },
     {{{"a", 0, false}}}, 10,
     "y = {a} x", "Lineare Regression\r\n(Ursprungsgerade)", "y = a x", 40,
     "R² (unzentriert)"},
    {Modell::Potenz, "yaxb2", "y = a x ^b", true, true, Kern::Linear,
     [](const KK& k, long double x) { return std::pow(x, k.A) * k.eB; },
     {{{"a", 1, true}, {"b", 0, false}}}, 10,
     "y = {a} x ^ {b}", "Wurzelregression", "y = a x^b", 40,
     "R² der Geraden in ln(y) über ln(x)"},
    {Modell::Exponentiell, "yabx1", "y = a b ^x", false, true, Kern::Linear,
     [](const KK& k, long double x) { return std::pow(k.eA, x) * k.eB; },
     {{{"a", 1, true}, {"b", 0, true}}}, 8,
     "y = {a} * {b}^x", "Exponentielle Regression", "y = a b^x", 40,
     "R² der Geraden in ln(y) über x"},
    {Modell::Logarithmisch, "yablnx1", "y = a + b ln(x)", true, false, Kern::Linear,
     [](const KK& k, long double x) { return k.A * std::log(x) + k.B; },
     {{{"a", 1, false}, {"b", 0, false}}}, 5,
     "y = {a} + {b} * ln(x)", "Logarithmische Regression", "y = a + b ln(x)", 40,
     "R² der Geraden in y über ln(x)"},
    {Modell::Parabel, "yax2bxc1", "y=ax^2+bx+c", false, false, Kern::Polynom,
     [](const KK& k, long double x) { return k.A * x * x + k.B * x + k.C; },
     {{{"a", 0, false}, {"b", 1, false}, {"c", 2, false}}}, 5,
     "y = {a} x² + {b}x +{c}", "Quadratische Polynomregression", "y=ax²+bx+c", 30,
     "R² (zentriert)"},
}};
// clang-format on

using Ext = long double;

// The line through v over u for the models fitted on logarithms, with each
// logarithm taken relative to the first value in extended precision:
// u = ln(x / x₁), v = ln(y / y₁). Shifted by the first pair and centred on
// the means, the sums see the differences the doubles of ln x would round away.
// XReg and YReg receive the logarithms rounded to double, ln x₁ + u and ln y₁ + v.
void relativeGerade(const ModellEintrag& e, TMessWerte& m, double& slope, double& intercept,
                    double& r) {
    const size_t n = m.X.size();
    if (n == 0) throw Gleitkommafehler(Gleitkommafehler::Art::Ungueltig);
    const double ankerX = e.lnX ? m.X[0] : 1, ankerY = e.lnY ? m.Y[0] : 1;
    const Ext lnAnkerX = std::log(Ext(ankerX)), lnAnkerY = std::log(Ext(ankerY));
    std::vector<Ext> u(n), v(n);
    const auto logarithmen = [&](size_t i) {
        if (e.lnX) {
            u[i] = lnRelativ(m.X[i], ankerX);
            m.XReg[i] = alsDouble(lnAnkerX + u[i]);
        } else {
            u[i] = Ext(m.X[i]) - m.X[0];
        }
        if (e.lnY) {
            v[i] = lnRelativ(m.Y[i], ankerY);
            m.YReg[i] = alsDouble(lnAnkerY + v[i]);
        } else {
            v[i] = Ext(m.Y[i]) - m.Y[0];
        }
    };
    {
        // Millions of pairs take their logarithms in two halves at once.
        const Fortschrittsabschnitt abschnitt(0, 0.6);
        if (n < (size_t(1) << 16)) {
            inBloecken(0, n, logarithmen);
        } else {
            const size_t mitte = n / 2;
            nebeneinander(
                [&] {
                    for (size_t i = mitte; i < n; ++i) logarithmen(i);
                },
                [&] { inBloecken(0, mitte, logarithmen); });
        }
    }
    const Fortschrittsabschnitt abschnitt(0.6, 1);
    Ext su = 0, sv = 0;
    for (size_t i = 0; i < n; ++i) {
        su += u[i];
        sv += v[i];
    }
    const Ext mu = su / n, mv = sv / n;
    Ext cuv = 0, cuu = 0, cvv = 0;
    inBloecken(0, n, [&](size_t i) {
        const Ext du = u[i] - mu, dv = v[i] - mv;
        cuv += du * dv;
        cuu += du * du;
        cvv += dv * dv;
    });
    // As the kernel: fewer than two distinct x is an invalid operation before
    // anything is stored, all y equal one after the coefficients.
    if (!(cuu > 0)) throw Gleitkommafehler(Gleitkommafehler::Art::Ungueltig);
    const Ext steigung = teile(cuv, cuu);
    // The means on the full scale: the anchors' logarithms or the first pair.
    const Ext uQuer = (e.lnX ? lnAnkerX : Ext(m.X[0])) + mu;
    const Ext vQuer = (e.lnY ? lnAnkerY : Ext(m.Y[0])) + mv;
    const Ext achse = vQuer - steigung * uQuer;
    if (std::isnan(achse)) throw Gleitkommafehler(Gleitkommafehler::Art::Ungueltig);
    const double a = koeffizientPruefen(steigung, steigung != 0);
    const double b = koeffizientPruefen(achse, achse != 0);
    slope = a;
    intercept = b;
    r = alsDouble(teile(cuv, std::sqrt(cuu * cvv)));
}

} // namespace

bool logarithmenRelativ(const ModellEintrag& e, const std::vector<double>& x,
                        const std::vector<double>& y) {
    // Rounded to double, a logarithm errs by up to 2^-53 of its size; beside
    // a spread more than 2^4 times smaller that may reach the printed digits.
    const auto eng = [](const std::vector<double>& w) {
        if (w.empty()) return false;
        const auto [kleinster, groesster] = std::minmax_element(w.begin(), w.end());
        if (!(*kleinster > 0)) return false;
        const Ext lnK = std::log(Ext(*kleinster)), lnG = std::log(Ext(*groesster));
        return std::max(std::fabs(lnK), std::fabs(lnG)) > 16 * (lnG - lnK);
    };
    return (e.lnX && eng(x)) || (e.lnY && eng(y));
}

const std::array<ModellEintrag, 6>& modellTabelle() {
    return tabelle;
}

const ModellEintrag& modellEintrag(Modell m) {
    return tabelle[static_cast<size_t>(modellTag(m) - 1)];
}

std::optional<Modell> modellAusTag(int tag) {
    if (tag < 1 || tag > static_cast<int>(tabelle.size())) return std::nullopt;
    return tabelle[static_cast<size_t>(tag - 1)].modell;
}

bool modellErlaubt(Modell m, const ModellFreigabe& f) {
    const ModellEintrag& e = modellEintrag(m);
    if (e.lnX && e.lnY) return f.potenz;
    if (e.lnX) return f.logarithmisch;
    if (e.lnY) return f.exponentiell;
    return true;
}

double modellRechnen(Modell modell, TMessWerte& m, FitErgebnis& fit) {
    const ModellEintrag& e = modellEintrag(modell);
    const size_t n = m.X.size();
    groesseSetzen(m.XReg, n);
    groesseSetzen(m.YReg, n);
    double r = 0;
    if ((e.lnX || e.lnY) && logarithmenRelativ(e, m.X, m.Y)) {
        relativeGerade(e, m, fit.KoeffA, fit.KoeffB, r);
        return r;
    }
    // Each series of logarithms takes about a sixth of a fit of millions of pairs.
    double anfang = 0;
    const auto logarithmen = [&](std::vector<double>& ziel, const std::vector<double>& quelle) {
        const Fortschrittsabschnitt abschnitt(anfang, anfang + 0.15);
        inBloecken(0, n, [&](size_t i) { ziel[i] = ln(quelle[i]); });
        anfang += 0.15;
    };
    if (e.lnX) logarithmen(m.XReg, m.X);
    if (e.lnY) logarithmen(m.YReg, m.Y);
    const Fortschrittsabschnitt abschnitt(anfang, 1);
    // A copy would be exact: instead of copying millions of pairs, the
    // kernel reads the series itself, lent to it for the call.
    struct Leihe {
        std::vector<double>& reg;
        std::vector<double>& quelle;
        bool geliehen;
        Leihe(std::vector<double>& r, std::vector<double>& q, bool l)
            : reg(r), quelle(q), geliehen(l) {
            if (geliehen) reg.swap(quelle);
        }
        ~Leihe() {
            if (geliehen) reg.swap(quelle);
        }
        Leihe(const Leihe&) = delete;
        Leihe& operator=(const Leihe&) = delete;
    };
    const Leihe x(m.XReg, m.X, !e.lnX), y(m.YReg, m.Y, !e.lnY);
    switch (e.kern) {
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

ModellTexte modellTexte(Modell modell, const FitErgebnis& f, double r) {
    const ModellEintrag& e = modellEintrag(modell);
    std::array<std::string, 3> werte;
    for (int i = 0; i < e.p(); ++i) {
        werte[static_cast<size_t>(i)] =
            koeffizientText(e.koeffizienten[static_cast<size_t>(i)], f, e.stellen);
    }
    const std::string linie(static_cast<size_t>(e.linie), '-');
    std::string bericht = e.titel + NL + linie + NL + e.form + NL + linie;
    for (int i = 0; i < e.p(); ++i) {
        bericht += NL + e.koeffizienten[static_cast<size_t>(i)].name + " = " +
                   werte[static_cast<size_t>(i)];
    }
    // Only the straight line with intercept gives r.
    if (e.kern == Kern::Linear) bericht += NL + linie + NL + "r = " + ZahlAllgemein(r, 5);
    return {einsetzen(e.gleichung, werte), bericht};
}
