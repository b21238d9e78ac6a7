// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/nichtlinear.h"

#include "kern/basis/fehler.h"
#include "kern/basis/fortschritt.h"
#include "kern/regression/gewichtet.h"
#include "kern/regression/kleinstequadrate.h"

#include <cmath>
#include <limits>
#include <optional>
#include <quadmath.h>
#include <string>
#include <vector>

// Levenberg–Marquardt for two coefficients in extended precision: the
// normal equations of the weighted residuals, damped by λ·diag(JᵀJ) (Marquardt's
// scaling, so the step does not depend on the units of the coefficients).
// With two coefficients the 2×2 systems are solved in closed form; the
// extended precision keeps the digits that the squared condition of JᵀJ
// would cost in double. The iteration runs in the frame of
// kleinstequadrate.h: with t = u - c (u = ln x, or x for y = a b^x, c near
// the middle of the u) the model is y = exp(β + α t) or y = β + α t, so that
// far from 0 neither the fitted values nor the normal equations cancel.

namespace {

using Ext = long double;

const std::string keineKonvergenz = "Die direkte Anpassung in y konvergiert nicht: ";

Datenfehler fehler(const std::string& grund) {
    return Datenfehler(keineKonvergenz + grund);
}

Datenfehler ueberlauf() {
    return fehler("ein Wert ist übergelaufen.");
}

// The model's y at a pair, its derivatives by the coefficients (α, β) of
// the frame, and its slope dy/dx.
struct Punkt {
    Ext f, dA, dB, steigung;
};

// With u = f(x) and y = g⁻¹(v), v = β + α t: ∂y/∂β = (g⁻¹)′(v), ∂y/∂α = t ∂y/∂β,
// dy/dx = α (g⁻¹)′(v) f′(x).
Punkt punkt(const ModellEintrag& m, Ext x, Ext t, Ext alpha, Ext beta) {
    const Ext f = m.y->zurueck(beta + alpha * t);
    const Ext dB = m.y->unsicherheitZurueck(1, f);
    return {f, dB * t, dB, m.x->unsicherheit(alpha * dB, x)};
}

// The normal equations JᵀWJ, JᵀWr and χ² at θ, gathered in one pass over
// the pairs, so that nothing per pair is held.
struct Auswertung {
    Ext aa = 0, ab = 0, bb = 0, ga = 0, gb = 0, chiQuadrat = 0;

    // (JᵀWJ + λ diag(JᵀWJ)) δ = JᵀWr.
    std::array<Ext, 2> schritt(Ext lambda) const {
        const Ext daa = aa * (1 + lambda), dbb = bb * (1 + lambda);
        const Ext det = daa * dbb - ab * ab;
        return {(dbb * ga - ab * gb) / det, (daa * gb - ab * ga) / det};
    }

    // (JᵀWJ)⁻¹, the covariance for the σ as given.
    Kovarianz inverse() const {
        const Ext det = aa * bb - ab * ab;
        Kovarianz k{};
        k[0][0] = bb / det;
        k[1][1] = aa / det;
        k[0][1] = k[1][0] = -ab / det;
        return k;
    }

    // Singular when a column vanishes or the two columns are parallel to
    // the digits that extended precision keeps.
    bool singulaer() const {
        if (!(aa > 0) || !(bb > 0) || !std::isfinite(aa * bb)) return true;
        return 1 - (ab / aa) * (ab / bb) < 1e-15L;
    }
};

struct Problem {
    const ModellEintrag& modell;
    FitDaten daten;
    std::vector<Ext> lnx; // ln(x / x₁) (lnRelativ); empty where x is taken as it is
    Ext mitte = 0;        // the frame's centre c of the u
    // The coefficients whose slopes the effective variance takes; none in
    // the first round.
    std::optional<std::array<Ext, 2>> steigungAus;
    mutable long durchlaeufe = 0; // passes over the pairs so far

    Ext u(std::size_t i) const { return lnx.empty() ? Ext(daten.x[i]) : lnx[i]; }
    Ext t(std::size_t i) const { return u(i) - mitte; }

    // 1/σ² of pair i: σ = Δy, with Δx also (f′(x)·Δx)², or 1 without Δ.
    Ext gewicht(std::size_t i) const {
        const bool mitDy = !daten.dy.empty();
        const Ext dy = mitDy ? Ext(daten.dy[i]) : 0;
        Ext varianz = dy * dy;
        if (steigungAus) {
            const std::array<Ext, 2>& t0 = *steigungAus;
            const Ext beitrag =
                punkt(modell, daten.x[i], t(i), t0[0], t0[1]).steigung * Ext(daten.dx[i]);
            varianz += beitrag * beitrag;
        } else if (!mitDy) {
            return 1;
        }
        const Ext w = 1 / varianz;
        if (!(varianz > 0) || !std::isfinite(w)) {
            throw ohneUnsicherheit(i);
        }
        return w;
    }

    // False when a value leaves the number range.
    bool auswerten(const std::array<Ext, 2>& theta, Auswertung& a) const {
        a = {};
        const std::size_t n = daten.x.size();
        // A pass of a number of passes not known ahead.
        const Fortschrittsabschnitt abschnitt(iterationsAnteil(durchlaeufe),
                                              iterationsAnteil(durchlaeufe + 1));
        ++durchlaeufe;
        for (std::size_t i = 0; i < n; ++i) {
            const Punkt p = punkt(modell, daten.x[i], t(i), theta[0], theta[1]);
            const Ext w = gewicht(i), rest = Ext(daten.y[i]) - p.f;
            a.aa += w * p.dA * p.dA;
            a.ab += w * p.dA * p.dB;
            a.bb += w * p.dB * p.dB;
            a.ga += w * p.dA * rest;
            a.gb += w * p.dB * rest;
            a.chiQuadrat += w * rest * rest;
            blockMelden(i + 1, n);
        }
        fortschritt(1);
        for (Ext v : {a.aa, a.ab, a.bb, a.ga, a.gb, a.chiQuadrat}) {
            if (!std::isfinite(v)) return false;
        }
        return true;
    }

    // χ² at θ with the model's y in 113 bits: where y - f cancels (Δy far
    // below y) χ² keeps the digits of the residuals, and P, far out in the
    // tail, multiplies their relative error by about χ²/2.
    Ext chiQuadratGenau(const std::array<Ext, 2>& theta) const {
        __float128 summe = 0;
        for (std::size_t i = 0; i < daten.x.size(); ++i) {
            const __float128 v = static_cast<__float128>(theta[1]) +
                                 static_cast<__float128>(theta[0]) * static_cast<__float128>(t(i));
            const __float128 f = modell.y->zurueck113(v);
            const __float128 rest = static_cast<__float128>(daten.y[i]) - f;
            summe += static_cast<__float128>(gewicht(i)) * rest * rest;
        }
        return static_cast<Ext>(summe);
    }
};

bool klein(const std::array<Ext, 2>& theta, const std::array<Ext, 2>& schritt, const Kovarianz& k) {
    return eingeschwungen({theta[0], theta[1], 0},
                          {theta[0] + schritt[0], theta[1] + schritt[1], 0}, k, 2);
}

// Whether a step keeps χ². Near the minimum a step of 1e-13 changes χ² far
// below its rounding, so a rise within that rounding counts as kept: the
// step itself comes from the gradient, which still has the digits.
bool nichtGroesser(const Auswertung& neu, const Auswertung& alt) {
    return neu.chiQuadrat <= alt.chiQuadrat * (1 + 1e-16L);
}

struct Loesung {
    std::array<Ext, 2> theta; // α, β in the frame
    Auswertung auswertung;    // at θ
    Kovarianz kovarianz;      // of α, β
    int schritte;
};

Loesung levenbergMarquardt(const Problem& problem, std::array<Ext, 2> theta, int hoechstSchritte) {
    Auswertung jetzt, versuch;
    if (!problem.auswerten(theta, jetzt)) throw ueberlauf();
    Ext lambda = 1e-3L;
    for (int schritt = 1; schritt <= hoechstSchritte; ++schritt) {
        if (jetzt.singulaer()) {
            throw fehler("die Jacobi-Matrix ist singulär, die Daten bestimmen die Koeffizienten "
                         "nicht.");
        }
        const Kovarianz kov = jetzt.inverse();
        // Done when the undamped Gauss–Newton step is negligible.
        const std::array<Ext, 2> gn = jetzt.schritt(0);
        if (klein(theta, gn, kov)) {
            const std::array<Ext, 2> neu = {theta[0] + gn[0], theta[1] + gn[1]};
            if (problem.auswerten(neu, versuch) && nichtGroesser(versuch, jetzt)) {
                theta = neu;
                jetzt = versuch;
            }
            return {theta, jetzt, jetzt.inverse(), schritt};
        }
        for (;;) {
            const std::array<Ext, 2> d = jetzt.schritt(lambda);
            const std::array<Ext, 2> neu = {theta[0] + d[0], theta[1] + d[1]};
            if (problem.auswerten(neu, versuch) && nichtGroesser(versuch, jetzt)) {
                theta = neu;
                std::swap(jetzt, versuch);
                lambda /= 10;
                break;
            }
            lambda *= 10;
            if (lambda > 1e30L) {
                throw fehler(
                    "kein Schritt verkleinert mehr die Summe der gewichteten Abweichungsquadrate.");
            }
        }
    }
    throw fehler("nach " + std::to_string(hoechstSchritte) +
                 " Schritten ändern sich die Koeffizienten noch um mehr als 1e-12.");
}

// The frame and the covariance of the fit at the solution, for the band and
// the details: the Jacobian's row at a pair is s (t, 1) with s = ∂f/∂β, so
// JᵀWJ is the straight line's G on t with weights ω = w s², whose Cholesky
// factor the band takes. Also Σ w (y - ȳ_w)² for the weighted R². Both with
// the weights of the last round, as χ² has them.
void imRahmen(const Problem& problem, const Loesung& l, UnsicherheitsFit& f) {
    const FitDaten& d = problem.daten;
    const std::size_t n = d.x.size();
    f.rahmen = {Kern::Linear, Zentrum{problem.mitte, 0}, Zentrum{}, 1};
    f.theta = {l.theta[0], l.theta[1], 0};
    const Auswertung& a = l.auswertung;
    const Matrix3 g = {{{a.aa, a.ab, 0}, {a.ab, a.bb, 0}, {}}};
    if (!cholesky(g, 2, f.cholesky)) {
        throw fehler("die Jacobi-Matrix ist singulär, die Daten bestimmen die Koeffizienten "
                     "nicht.");
    }
    // The covariance of the stored coefficients M θ + c, whose u is ln x.
    AusgleichsRahmen gespeichert = f.rahmen;
    gespeichert.u.erster += problem.modell.x->hin(f.ankerX);
    const Matrix3 m = koeffizientenAbbildung(gespeichert);
    for (int i = 0; i < 2; ++i) {
        for (int q = 0; q < 2; ++q) {
            f.kovarianz[i][q] = 0;
            for (int j = 0; j < 2; ++j) {
                for (int s = 0; s < 2; ++s)
                    f.kovarianz[i][q] += m[i][j] * l.kovarianz[j][s] * m[q][s];
            }
        }
    }
    const auto y = [&](std::size_t i) { return Ext(d.y[i]); };
    const auto w = [&](std::size_t i) { return problem.gewicht(i); };
    const Zentrum yMitte = gewichteteZentren(n, y, y, w)[0];
    for (std::size_t i = 0; i < n; ++i) {
        const Ext abweichung = yMitte.zentriert(y(i));
        f.streuung += w(i) * abweichung * abweichung;
    }
}

// The fit from (α, β) in the frame centred on `mitte`, u = ln(x / x₁) for
// the models that take ln x.
UnsicherheitsFit direktImRahmen(Modell modell, const FitDaten& d, const FitOptionen& o,
                                const std::array<Ext, 2>& start, Ext mitte) {
    const std::size_t n = d.x.size();
    const bool mitDy = !d.dy.empty(), mitDx = !d.dx.empty();
    const ModellEintrag& m = modellEintrag(modell);

    const Fortschrittsabschnitt abschnitt(0.1, 1);
    Problem problem{m, d, {}, mitte, std::nullopt};
    const double ankerX = m.x->anker(d.x[0]);
    if (!m.x->identisch) {
        problem.lnx.reserve(n);
        for (double x : d.x) problem.lnx.push_back(m.x->relativ(x, ankerX));
    }

    Loesung l = levenbergMarquardt(problem, start, o.hoechstSchritte);
    int runden = 1;
    Ruhe ruhe;
    // The effective variance: σ² = Δy² + (f′(x)·Δx)² at the last round's
    // coefficients, until they and χ² no longer change.
    while (mitDx) {
        if (runden >= o.hoechstRunden) {
            throw keineRuhe(runden);
        }
        problem.steigungAus = l.theta;
        const Loesung neu = levenbergMarquardt(problem, l.theta, o.hoechstSchritte);
        ++runden;
        const bool fertig =
            ruhe.erreicht({l.theta[0], l.theta[1], 0}, {neu.theta[0], neu.theta[1], 0},
                          l.auswertung.chiQuadrat, neu.auswertung.chiQuadrat, neu.kovarianz, 2);
        l = neu;
        if (fertig) break;
    }

    UnsicherheitsFit f;
    f.fit.RegTyp = modellTag(modell);
    f.ankerX = ankerX;
    f.ankerY = m.y->nullstelle;
    // The stored coefficients are α and β - α (c + ln x₁).
    const Ext lage = mitte + m.x->hin(ankerX);
    try {
        f.fit.KoeffA = koeffizientSpeichern(m, 0, l.theta[0]);
        f.fit.KoeffB = koeffizientSpeichern(m, 1, l.theta[1] - l.theta[0] * lage);
    } catch (const Gleitkommafehler&) {
        throw ueberlauf();
    }
    verfahrenSetzen(f, FitMethode::Direkt, n, 2, mitDy, mitDx, runden);
    f.schritte = l.schritte;
    f.chiQuadrat = problem.chiQuadratGenau(l.theta);
    imRahmen(problem, l, f);
    return f;
}

void direktPruefen(Modell modell, const FitDaten& d) {
    fitDatenPruefen(modell, d);
    if (d.x.size() < 2)
        throw Datenfehler("Für dieses Modell sind mindestens 2 verschiedene x nötig.");
}

} // namespace

UnsicherheitsFit direkterFit(Modell m, const FitDaten& d, const FitOptionen& o) {
    direktPruefen(m, d);
    // The log fit, weighted with Δy alone, is the start; its frame, with u
    // relative to the same first x, is the direct fit's.
    const UnsicherheitsFit log = [&] {
        const Fortschrittsabschnitt abschnitt(0, 0.1);
        return gewichteterFit(m, {d.x, d.y, d.dy, {}});
    }();
    const Ext alpha = log.theta[0];
    const Ext beta = log.theta[1] + log.rahmen.v.lage() + modellEintrag(m).y->hin(log.ankerY);
    return direktImRahmen(m, d, o, {alpha, beta}, log.rahmen.u.lage());
}

UnsicherheitsFit direkterFit(Modell modell, const FitDaten& d, const FitOptionen& o,
                             const std::array<long double, 2>& start) {
    direktPruefen(modell, d);
    const ModellEintrag& m = modellEintrag(modell);
    const double anker = m.x->anker(d.x[0]);
    const auto u = [&](double x) { return m.x->relativ(x, anker); };
    Ext mitte = 0;
    for (double x : d.x) mitte += u(x) - u(d.x[0]);
    mitte = u(d.x[0]) + mitte / Ext(d.x.size());
    const Ext lage = mitte + m.x->hin(anker);
    return direktImRahmen(modell, d, o, {start[0], start[1] + start[0] * lage}, mitte);
}
