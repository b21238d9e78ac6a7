// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/fitdetails.h"

#include "kern/basis/fehler.h"
#include "kern/regression/exaktedetails.h"
#include "kern/regression/kleinstequadrate.h"
#include "kern/regression/modelle.h"
#include "kern/regression/tquantil.h"
#include "kern/regression/unsicherheitsfit.h"

#include <algorithm>
#include <array>
#include <cmath>

// The least-squares problem of the kernel is set up again in the frame of
// kleinstequadrate.h, the kernel inputs u, v (x, y or their logarithms)
// shifted by the first pair and centred on their means. There the
// coefficients θ solve the normal equations G θ = r by Cramer's rule, which
// is exact where the data are, and each stored coefficient is g · θ plus a
// constant, so its standard error is σ |L⁻¹ g| with the Cholesky factor L
// of G: a sum of squares that cannot cancel.

namespace {

using Ext = long double;
using Vektor = Vektor3;
using Matrix = Matrix3;

// The model of the stored fit result.
const ModellEintrag& modell(int tag) {
    const std::optional<Modell> m = modellAusTag(tag);
    if (!m) throw Datenfehler("Es liegt keine Regression vor.");
    return modellEintrag(*m);
}

// A kernel input: the series itself, or its transforms in `reihe`, rounded
// to double as the kernel saw them.
const std::vector<double>& kernelReihe(const std::vector<double>& werte,
                                       const Achsentransformation& t, const char* name,
                                       std::vector<double>& reihe) {
    if (t.identisch) return werte;
    reihe.resize(werte.size());
    for (std::size_t i = 0; i < werte.size(); ++i) {
        if (!t.erlaubt(werte[i])) {
            throw Datenfehler(std::string("Für dieses Modell müssen alle ") + name + " " +
                              t.bereich + " sein.");
        }
        reihe[i] = alsDouble(t.hin(static_cast<Ext>(werte[i])));
    }
    return reihe;
}

Ext det2(Ext a, Ext b, Ext c, Ext d) {
    return a * d - b * c;
}

// G θ = r by Cramer's rule.
Vektor loese(const Matrix& g, const Vektor& r, int p) {
    if (p == 1) return {r[0] / g[0][0], 0, 0};
    if (p == 2) {
        const Ext det = det2(g[0][0], g[0][1], g[1][0], g[1][1]);
        return {det2(r[0], g[0][1], r[1], g[1][1]) / det, det2(g[0][0], r[0], g[1][0], r[1]) / det,
                0};
    }
    const auto det3 = [](const Vektor& s0, const Vektor& s1, const Vektor& s2) {
        return s0[0] * det2(s1[1], s2[1], s1[2], s2[2]) - s1[0] * det2(s0[1], s2[1], s0[2], s2[2]) +
               s2[0] * det2(s0[1], s1[1], s0[2], s1[2]);
    };
    const Vektor s0 = {g[0][0], g[1][0], g[2][0]};
    const Vektor s1 = {g[0][1], g[1][1], g[2][1]};
    const Vektor s2 = {g[0][2], g[1][2], g[2][2]};
    const Ext det = det3(s0, s1, s2);
    return {det3(r, s1, s2) / det, det3(s0, r, s2) / det, det3(s0, s1, r) / det};
}

Kennzahl zahlOderGrund(std::string bezeichnung, std::optional<double> wert, std::string grund) {
    if (wert) return {std::move(bezeichnung), *wert, ""};
    return {std::move(bezeichnung), std::nullopt, "nicht definiert: " + std::move(grund)};
}

// 1 - rss / summe, or undefined when every deviation is 0.
Kennzahl bestimmtheit(std::string bezeichnung, Ext rss, Ext summe, std::string grund) {
    return zahlOderGrund(std::move(bezeichnung),
                         summe > 0 ? std::optional<double>(double(1 - rss / summe)) : std::nullopt,
                         std::move(grund));
}

const char* const inY = "R² in y";
const char* const yGleich = "alle y gleich";

// Why the model's own R² is undefined: nothing to explain on the scale the
// kernel fitted.
std::string ohneStreuung(const ModellEintrag& m) {
    if (m.kern == Kern::Ursprung) return "alle y gleich 0";
    return m.y->identisch ? yGleich : std::string("alle ") + m.y->name + "(y) gleich";
}

// The residual standard deviation σ, the t quantile it needs, or why both
// are absent.
void reststreuung(FitDetails& d, std::optional<Ext> sigma, const ModellEintrag& m) {
    d.reststandardabweichung.bezeichnung =
        std::string("Reststandardabweichung") +
        (m.y->identisch ? "" : std::string(" in ") + m.y->name + "(y)");
    if (d.freiheitsgrade > 0) {
        d.reststandardabweichung.wert = double(*sigma);
        d.tQuantil = tQuantil(0.975, double(d.freiheitsgrade));
    } else {
        d.ohneFehlerGrund = "keine Freiheitsgrade (n = p)";
        d.reststandardabweichung.grund = d.ohneFehlerGrund;
    }
}

// The least-squares problem in its frame: G, its Cholesky factor L, the
// solution θ and Σw².
struct Ausgleich {
    AusgleichsRahmen rahmen;
    int p;
    Matrix g{}, l{};
    Vektor theta{};
    Ext sww = 0;
};

// The kernel inputs u, v: shifted by the first value and the mean of the
// shifted values.
template <class U, class V> Ausgleich ausgleich(const ModellEintrag& m, const U& u, const V& v) {
    const auto uWert = [&](std::size_t i) { return Ext(u[i]); };
    const auto vWert = [&](std::size_t i) { return Ext(v[i]); };
    const auto zentrumVon = [&](const auto& w) {
        Zentrum z;
        z.erster = w[0];
        Ext summe = 0;
        for (const auto& wi : w) summe += Ext(wi) - z.erster;
        z.mittel = summe / w.size();
        return z;
    };
    Ausgleich a{ausgleichsRahmen(m.kern, zentrumVon(u), zentrumVon(v), u.size(), uWert), m.p()};
    const Normalgleichungen n =
        normalgleichungen(a.rahmen, u.size(), uWert, vWert, [](std::size_t) { return 1.0L; });
    a.g = n.g;
    a.sww = n.sww;
    if (!cholesky(a.g, m.p(), a.l)) zuDicht();
    a.theta = loese(a.g, n.rechts, m.p());
    return a;
}

// The coefficients in the model's terms with their standard errors and
// intervals (given per stored coefficient, absent when n - p = 0) and the
// notes on those formed on the logarithmic scale.
void koeffizienten(FitDetails& d, const FitErgebnis& fit, const ModellEintrag& m,
                   const std::array<std::optional<Ext>, 3>& standardfehler) {
    const std::array<double, 3> gespeichert = {fit.KoeffA, fit.KoeffB, fit.KoeffC};
    for (int i = 0; i < m.p(); ++i) {
        const ModellKoeffizient& z = m.koeffizienten[static_cast<std::size_t>(i)];
        KoeffizientDetails k;
        k.name = z.name;
        k.logarithmisch = z.logarithmisch;
        k.fehlerBezug = z.logarithmisch ? "ln(" + k.name + ")" : k.name;
        const Ext wert = gespeichert[z.gespeichert];
        k.wert = z.logarithmisch ? std::exp(wert) : wert;
        if (const auto& fehler = standardfehler[z.gespeichert]; fehler && d.tQuantil) {
            const Ext halbe = Ext(*d.tQuantil) * *fehler;
            k.standardfehler = *fehler;
            k.untereGrenze = z.logarithmisch ? std::exp(wert - halbe) : wert - halbe;
            k.obereGrenze = z.logarithmisch ? std::exp(wert + halbe) : wert + halbe;
            if (z.logarithmisch) {
                d.hinweise.push_back(k.name + ": Standardfehler von " + k.fehlerBezug +
                                     "; Konfidenzintervall = exp(Intervall von " + k.fehlerBezug +
                                     ")");
            }
        }
        d.koeffizienten.push_back(std::move(k));
    }
}

// The figures from the exact solution, for kernel inputs on a binary grid;
// false when they lie on none.
bool exaktBerechnen(FitDetails& d, const FitErgebnis& fit, const ModellEintrag& m,
                    const std::vector<double>& u, const std::vector<double>& v,
                    const std::vector<double>& x, const std::vector<double>& y) {
    const std::optional<ExakteKennzahlen> e = exakteKennzahlen(m.kern, u, v);
    if (!e) return false;
    const size_t n = u.size();
    const Zentrum yZentrum = zentrum(y);
    Ext syy = 0;
    __float128 rssY = 0;
    d.paare.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (!m.y->identisch) {
            // y - f⁻¹(…) in 113 bits: the digits that cancel are kept.
            const __float128 angepasst = m.y->zurueck113(e->angepasst[i]);
            const __float128 residuum = static_cast<__float128>(y[i]) - angepasst;
            d.paare[i] = {x[i], y[i], double(angepasst), double(residuum)};
            rssY += residuum * residuum;
        } else {
            d.paare[i] = {x[i], y[i], double(e->angepasst[i]), e->residuum[i]};
        }
        const Ext dy = yZentrum.zentriert(y[i]);
        syy += dy * dy;
    }
    d.bestimmtheit.push_back(zahlOderGrund(m.bestimmtheit,
                                           m.kern == Kern::Ursprung ? e->bestimmtheitUnzentriert
                                                                    : e->bestimmtheitZentriert,
                                           ohneStreuung(m)));
    d.bestimmtheit.push_back(!m.y->identisch
                                 ? bestimmtheit(inY, Ext(rssY), syy, yGleich)
                                 : zahlOderGrund(inY, e->bestimmtheitZentriert, yGleich));
    std::array<std::optional<Ext>, 3> standardfehler;
    for (size_t k = 0; k < 3; ++k) {
        if (e->standardfehler[k]) standardfehler[k] = *e->standardfehler[k];
    }
    reststreuung(d, e->sigma ? std::optional<Ext>(*e->sigma) : std::nullopt, m);
    koeffizienten(d, fit, m, standardfehler);
    return true;
}

} // namespace

FitDetails fitDetails(const FitErgebnis& fit, const std::vector<double>& x,
                      const std::vector<double>& y) {
    const ModellEintrag& m = modell(fit.RegTyp);
    if (x.size() != y.size()) throw Datenfehler("Die Reihen x und y sind verschieden lang.");
    std::vector<double> xReihe, yReihe;
    const std::vector<double>& u = kernelReihe(x, *m.x, "x", xReihe);
    const std::vector<double>& v = kernelReihe(y, *m.y, "y", yReihe);
    const std::size_t n = u.size();
    bestimmtheitPruefen(m.kern,
                        koeffizientenBestimmt(m.kern, n, [&](std::size_t i) { return u[i]; }));
    FitDetails d;
    d.modell = m.modell;
    d.gleichungsform = m.form;
    d.n = n;
    d.p = m.p();
    d.freiheitsgrade = static_cast<long long>(n) - m.p();
    // Logarithms that doubles would round too coarsely are taken relative
    // to the first pair in extended precision, as the fit takes them; then
    // f⁻¹(v) is y itself, and the fitted y is y shifted by -e on the scale of v.
    const bool relativ = logarithmenRelativ(m, x, y);
    if (!relativ && exaktBerechnen(d, fit, m, u, v, x, y)) return d;
    std::vector<Ext> uRelativ, vRelativ;
    Ausgleich a = [&] {
        if (!relativ) return ausgleich(m, u, v);
        uRelativ.resize(n);
        vRelativ.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            uRelativ[i] = m.x->relativ(x[i], x[0]);
            vRelativ[i] = m.y->relativ(y[i], y[0]);
        }
        return ausgleich(m, uRelativ, vRelativ);
    }();
    const AusgleichsRahmen& r = a.rahmen;

    // Residuals on the kernel's scale, then in y.
    const Zentrum yZentrum = zentrum(y);
    Ext rss = 0, rssY = 0, syy = 0;
    d.paare.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vektor phi = r.phi(r.t(relativ ? uRelativ[i] : Ext(u[i])));
        Ext e = r.w(relativ ? vRelativ[i] : Ext(v[i]));
        for (int j = 0; j < m.p(); ++j) e -= a.theta[j] * phi[j];
        rss += e * e;
        Ext angepasst = m.y->zurueck(Ext(v[i]) - e);
        Ext residuum = m.y->identisch ? e : Ext(y[i]) - angepasst;
        if (relativ) {
            angepasst = m.y->verschoben(y[i], -e);
            residuum = m.y->abstand(y[i], -e);
        }
        d.paare[i] = {x[i], y[i], double(angepasst), double(residuum)};
        rssY += residuum * residuum;
        const Ext dy = yZentrum.zentriert(y[i]);
        syy += dy * dy;
    }

    d.bestimmtheit.push_back(bestimmtheit(m.bestimmtheit, rss, a.sww, ohneStreuung(m)));
    d.bestimmtheit.push_back(bestimmtheit(inY, rssY, syy, yGleich));

    std::optional<Ext> sigma;
    std::array<std::optional<Ext>, 3> standardfehler;
    if (d.freiheitsgrade > 0) {
        sigma = std::sqrt(rss / d.freiheitsgrade);
        // Each stored coefficient is a row of M times θ plus a constant.
        // The relative inputs' frame lies at the anchors' logarithms or the first pair.
        AusgleichsRahmen voll = r;
        if (relativ) voll.u.erster = m.x->hin(x[0]);
        const Matrix abbildung = koeffizientenAbbildung(voll);
        for (int k = 0; k < m.p(); ++k) standardfehler[k] = *sigma * laenge(a.l, abbildung[k], a.p);
    }
    reststreuung(d, sigma, m);
    koeffizienten(d, fit, m, standardfehler);
    return d;
}
