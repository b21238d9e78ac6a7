// SPDX-License-Identifier: GPL-3.0-or-later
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

using Ext = long double;

// The line through v over u for the models fitted on logarithms, with each
// transform taken relative to the first value in extended precision:
// u = ln(x / x₁), v = ln(y / y₁), or x - x₁ and y - y₁. Shifted by the first
// pair and centred on the means, the sums see the differences the doubles of
// ln x would round away. XReg and YReg receive the transformed values rounded
// to double, ln x₁ + u and ln y₁ + v.
void relativeGerade(const ModellEintrag& e, TMessWerte& m, double& slope, double& intercept,
                    double& r) {
    const size_t n = m.X.size();
    if (n == 0) throw Gleitkommafehler(Gleitkommafehler::Art::Ungueltig);
    const Achsentransformation &tx = *e.x, &ty = *e.y;
    const double ankerX = m.X[0], ankerY = m.Y[0];
    const Ext hinAnkerX = tx.hin(ankerX), hinAnkerY = ty.hin(ankerY);
    std::vector<Ext> u(n), v(n);
    const auto logarithmen = [&](size_t i) {
        u[i] = tx.relativ(m.X[i], ankerX);
        if (!tx.identisch) m.XReg[i] = alsDouble(hinAnkerX + u[i]);
        v[i] = ty.relativ(m.Y[i], ankerY);
        if (!ty.identisch) m.YReg[i] = alsDouble(hinAnkerY + v[i]);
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
    // The means on the full scale: the anchors' transforms.
    const Ext uQuer = hinAnkerX + mu;
    const Ext vQuer = hinAnkerY + mv;
    const Ext achse = vQuer - steigung * uQuer;
    if (std::isnan(achse)) throw Gleitkommafehler(Gleitkommafehler::Art::Ungueltig);
    const double a = koeffizientPruefen(steigung, steigung != 0);
    const double b = koeffizientPruefen(achse, achse != 0);
    slope = a;
    intercept = b;
    r = alsDouble(teile(cuv, std::sqrt(cuu * cvv)));
}

} // namespace

long double lnRelativ(double w, double anker) {
    const long double q = static_cast<long double>(w) / anker;
    if (q > 0.5L && q < 2) return std::log1p((static_cast<long double>(w) - anker) / anker);
    return std::log(static_cast<long double>(w)) - std::log(static_cast<long double>(anker));
}

bool logarithmenRelativ(const ModellEintrag& e, const std::vector<double>& x,
                        const std::vector<double>& y) {
    return (e.x->eng && e.x->eng(x)) || (e.y->eng && e.y->eng(y));
}

std::span<const ModellEintrag> modellTabelle() {
    return modellZeilen;
}

const ModellEintrag& modellEintrag(Modell m) {
    return modellZeilen[static_cast<size_t>(modellTag(m) - 1)];
}

std::optional<Modell> modellAusTag(int tag) {
    if (tag < 1 || tag > static_cast<int>(std::size(modellZeilen))) return std::nullopt;
    return modellZeilen[static_cast<size_t>(tag - 1)].modell;
}

ModellFreigabe modellFreigabe(const std::vector<double>& x, const std::vector<double>& y) {
    // Each transform's domain is tested once per series, however many rows take it.
    struct Pruefung {
        const Achsentransformation* t;
        const std::vector<double>* werte;
        bool erfuellt;
    };
    std::vector<Pruefung> pruefungen;
    const auto erfuellt = [&](const Achsentransformation& t, const std::vector<double>& werte) {
        if (!t.imBereich) return true;
        for (const Pruefung& p : pruefungen)
            if (p.t == &t && p.werte == &werte) return p.erfuellt;
        const bool alle = std::all_of(werte.begin(), werte.end(), t.imBereich);
        pruefungen.push_back({&t, &werte, alle});
        return alle;
    };
    ModellFreigabe f;
    for (const ModellEintrag& e : modellZeilen)
        if (!erfuellt(*e.x, x) || !erfuellt(*e.y, y)) f.gesperrt.push_back(e.modell);
    return f;
}

bool modellErlaubt(Modell m, const ModellFreigabe& f) {
    return std::find(f.gesperrt.begin(), f.gesperrt.end(), m) == f.gesperrt.end();
}

double modellRechnen(Modell modell, TMessWerte& m, FitErgebnis& fit) {
    const ModellEintrag& e = modellEintrag(modell);
    const size_t n = m.X.size();
    groesseSetzen(m.XReg, n);
    groesseSetzen(m.YReg, n);
    double r = 0;
    if (logarithmenRelativ(e, m.X, m.Y)) {
        relativeGerade(e, m, fit.KoeffA, fit.KoeffB, r);
        return r;
    }
    // Each transformed series takes about a sixth of a fit of millions of pairs.
    double anfang = 0;
    const auto transformieren = [&](std::vector<double>& ziel, const std::vector<double>& quelle,
                                    const Achsentransformation& t) {
        if (t.identisch) return;
        const Fortschrittsabschnitt abschnitt(anfang, anfang + 0.15);
        inBloecken(0, n, [&](size_t i) { ziel[i] = alsDouble(t.hin(quelle[i])); });
        anfang += 0.15;
    };
    transformieren(m.XReg, m.X, *e.x);
    transformieren(m.YReg, m.Y, *e.y);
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
    const Leihe x(m.XReg, m.X, e.x->identisch), y(m.YReg, m.Y, e.y->identisch);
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
