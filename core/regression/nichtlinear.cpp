#include "regression/nichtlinear.h"

#include "base/fehler.h"
#include "regression/gewichtet.h"
#include "regression/kleinstequadrate.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// Levenberg–Marquardt for two coefficients in extended precision: the
// normal equations of the weighted residuals, damped by λ·diag(JᵀJ) (Marquardt's
// scaling, so the step does not depend on the units of the coefficients).
// With two coefficients the 2×2 systems are solved in closed form; the
// extended precision keeps the digits that the squared condition of JᵀJ
// would cost in double.

namespace {

using Ext = long double;

const std::string keineKonvergenz = "Die direkte Anpassung in y konvergiert nicht: ";

Datenfehler fehler(const std::string& grund) {
    return Datenfehler(keineKonvergenz + grund);
}

Datenfehler ueberlauf() {
    return fehler("ein Wert ist übergelaufen.");
}

// The model's y at a pair, its derivatives by the stored coefficients
// (KoeffA, KoeffB), and its slope dy/dx.
struct Punkt {
    Ext f, dA, dB, steigung;
};

Punkt punkt(Modell m, Ext x, Ext lnx, Ext a, Ext b) {
    switch (m) {
    case Modell::Potenz: {
        const Ext f = std::exp(b + a * lnx);
        return {f, f * lnx, f, a * f / x};
    }
    case Modell::Exponentiell: {
        const Ext f = std::exp(b + a * x);
        return {f, f * x, f, a * f};
    }
    default: // y = a + b ln(x), stored as b, a
        return {b + a * lnx, lnx, 1, a / x};
    }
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
    Modell modell;
    FitDaten daten;
    std::vector<double> lnx; // ln x rounded to double, as the log fit sees it
    // The coefficients whose slopes the effective variance takes; none in
    // the first round.
    std::optional<std::array<Ext, 2>> steigungAus;

    Ext lnX(std::size_t i) const { return lnx.empty() ? 0 : lnx[i]; }

    // 1/σ² of pair i: σ = Δy, with Δx also (f′(x)·Δx)², or 1 without Δ.
    Ext gewicht(std::size_t i) const {
        const bool mitDy = !daten.dy.empty();
        const Ext dy = mitDy ? Ext(daten.dy[i]) : 0;
        Ext varianz = dy * dy;
        if (steigungAus) {
            const std::array<Ext, 2>& t = *steigungAus;
            const Ext beitrag =
                punkt(modell, daten.x[i], lnX(i), t[0], t[1]).steigung * Ext(daten.dx[i]);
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
        for (std::size_t i = 0; i < daten.x.size(); ++i) {
            const Punkt p = punkt(modell, daten.x[i], lnX(i), theta[0], theta[1]);
            const Ext w = gewicht(i), rest = Ext(daten.y[i]) - p.f;
            a.aa += w * p.dA * p.dA;
            a.ab += w * p.dA * p.dB;
            a.bb += w * p.dB * p.dB;
            a.ga += w * p.dA * rest;
            a.gb += w * p.dB * rest;
            a.chiQuadrat += w * rest * rest;
        }
        for (Ext v : {a.aa, a.ab, a.bb, a.ga, a.gb, a.chiQuadrat}) {
            if (!std::isfinite(v)) return false;
        }
        return true;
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
    std::array<Ext, 2> theta;
    Ext chiQuadrat;
    Kovarianz kovarianz;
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
            return {theta, jetzt.chiQuadrat, jetzt.inverse(), schritt};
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

// The covariance of the fit at θ in the centred frame, for the band: the
// Jacobian's row at a pair is s (u, 1) with s = ∂f/∂KoeffB, so JᵀWJ is the
// straight line's G on u with weights ω = w s². Also Σ w (y - ȳ_w)² for
// the weighted R². Both with the weights of the last round, as χ² has them.
void kovarianzRahmen(const Problem& problem, const std::array<Ext, 2>& theta, UnsicherheitsFit& f) {
    const FitDaten& d = problem.daten;
    const std::size_t n = d.x.size();
    const bool exponentiell = problem.modell == Modell::Exponentiell;
    const auto u = [&](std::size_t i) { return exponentiell ? Ext(d.x[i]) : problem.lnX(i); };
    const auto y = [&](std::size_t i) { return Ext(d.y[i]); };
    const auto w = [&](std::size_t i) { return problem.gewicht(i); };
    const auto omega = [&](std::size_t i) {
        const Ext s = punkt(problem.modell, d.x[i], problem.lnX(i), theta[0], theta[1]).dB;
        return w(i) * s * s;
    };
    const auto zentren = gewichteteZentren(n, u, y, omega);
    f.rahmen = ausgleichsRahmen(Kern::Linear, zentren[0], zentren[1], n, u);
    const Normalgleichungen g = normalgleichungen(f.rahmen, n, u, y, omega);
    if (!cholesky(g.g, 2, f.cholesky)) {
        throw fehler("die Jacobi-Matrix ist singulär, die Daten bestimmen die Koeffizienten "
                     "nicht.");
    }
    const Zentrum yMitte = gewichteteZentren(n, y, y, w)[0];
    for (std::size_t i = 0; i < n; ++i) {
        const Ext abweichung = yMitte.zentriert(y(i));
        f.streuung += w(i) * abweichung * abweichung;
    }
}

} // namespace

UnsicherheitsFit direkterFit(Modell m, const FitDaten& d, const FitOptionen& o) {
    // The log fit, weighted with Δy alone, is the start.
    const UnsicherheitsFit log = gewichteterFit(m, {d.x, d.y, d.dy, {}});
    return direkterFit(m, d, o, {log.fit.KoeffA, log.fit.KoeffB});
}

UnsicherheitsFit direkterFit(Modell modell, const FitDaten& d, const FitOptionen& o,
                             const std::array<long double, 2>& start) {
    fitDatenPruefen(modell, d);
    const std::size_t n = d.x.size();
    const bool mitDy = !d.dy.empty(), mitDx = !d.dx.empty();
    if (n < 2) throw Datenfehler("Für dieses Modell sind mindestens 2 verschiedene x nötig.");

    Problem problem{modell, d, {}, std::nullopt};
    if (modell != Modell::Exponentiell) {
        problem.lnx.reserve(n);
        for (double x : d.x) problem.lnx.push_back(alsDouble(std::log(Ext(x))));
    }

    Loesung l = levenbergMarquardt(problem, start, o.hoechstSchritte);
    int runden = 1;
    // The effective variance: σ² = Δy² + (f′(x)·Δx)² at the last round's
    // coefficients, until they no longer change.
    while (mitDx) {
        if (runden >= o.hoechstRunden) {
            throw keineRuhe(runden);
        }
        problem.steigungAus = l.theta;
        const Loesung neu = levenbergMarquardt(problem, l.theta, o.hoechstSchritte);
        ++runden;
        const bool fertig = eingeschwungen({l.theta[0], l.theta[1], 0},
                                           {neu.theta[0], neu.theta[1], 0}, neu.kovarianz, 2);
        l = neu;
        if (fertig) break;
    }

    UnsicherheitsFit f;
    f.fit.RegTyp = modellTag(modell);
    try {
        f.fit.KoeffA = alsDouble(l.theta[0]);
        f.fit.KoeffB = alsDouble(l.theta[1]);
    } catch (const Gleitkommafehler&) {
        throw ueberlauf();
    }
    verfahrenSetzen(f, FitMethode::Direkt, n, 2, mitDy, mitDx, runden);
    f.schritte = l.schritte;
    f.chiQuadrat = l.chiQuadrat;
    f.kovarianz = l.kovarianz;
    kovarianzRahmen(problem, l.theta, f);
    return f;
}
