#include "regression/gewichtet.h"

#include "base/fehler.h"
#include "regression/kleinstequadrate.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// The weighted normal equations are set up in the frame of
// kleinstequadrate.h, u and v centred on their weighted means (shifted by
// the first pair first). There G θ = b is solved by Cholesky's method, G⁻¹
// is the covariance of θ, and the stored coefficients are M θ + c, so their
// covariance is M G⁻¹ Mᵀ.

namespace {

using Ext = long double;
using Vektor = Vektor3;
using Matrix = Matrix3;

// The slope of the kernel's curve at u.
Ext steigung(Kern k, const std::array<Ext, 3>& koeff, Ext u) {
    return k == Kern::Polynom ? 2 * koeff[0] * u + koeff[1] : koeff[0];
}

// The kernel on the n pairs u(i), v(i) with weights w(i), read in three
// passes, so that nothing per pair is held.
template <class U, class V, class W>
GewichteterKern kernRechnen(Kern k, std::size_t n, const U& u, const V& v, const W& w) {
    const int p = koeffizientenZahl(k);
    bestimmtheitPruefen(k, koeffizientenBestimmt(k, n, u));

    const auto [cu, cv] = gewichteteZentren(n, u, v, w);
    const AusgleichsRahmen r = ausgleichsRahmen(k, cu, cv, n, u);
    const Normalgleichungen ng = normalgleichungen(r, n, u, v, w);
    Matrix l;
    if (!cholesky(ng.g, p, l)) zuDicht();
    const Matrix ginv = inverse(l, p);
    Vektor theta{};
    for (int i = 0; i < p; ++i) {
        for (int j = 0; j < p; ++j) theta[i] += ginv[i][j] * ng.rechts[j];
    }

    // Stored coefficients as M θ + c.
    const Matrix m = koeffizientenAbbildung(r);
    Vektor c{};
    if (k != Kern::Ursprung) c[k == Kern::Linear ? 1 : 2] = r.v.lage();

    GewichteterKern e;
    e.rahmen = r;
    e.cholesky = l;
    e.streuung = ng.sww;
    for (int i = 0; i < p; ++i) {
        e.koeffizienten[i] = c[i];
        for (int j = 0; j < p; ++j) e.koeffizienten[i] += m[i][j] * theta[j];
        for (int q = 0; q < p; ++q) {
            for (int j = 0; j < p; ++j) {
                for (int s = 0; s < p; ++s) e.kovarianz[i][q] += m[i][j] * ginv[j][s] * m[q][s];
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Vektor phi = r.basis(u(i));
        Ext rest = r.w(v(i));
        for (int j = 0; j < p; ++j) rest -= theta[j] * phi[j];
        e.chiQuadrat += w(i) * rest * rest;
    }
    if (k == Kern::Linear && ng.sww > 0)
        e.r = double(ng.rechts[0] / std::sqrt(ng.g[0][0] * ng.sww));
    return e;
}

} // namespace

GewichteterKern gewichteterKern(Kern k, std::span<const long double> u,
                                std::span<const long double> v, std::span<const long double> w) {
    return kernRechnen(
        k, u.size(), [&](std::size_t i) { return u[i]; }, [&](std::size_t i) { return v[i]; },
        [&](std::size_t i) { return w[i]; });
}

bool eingeschwungen(const std::array<long double, 3>& alt, const std::array<long double, 3>& neu,
                    const Kovarianz& kovarianz, int p) {
    for (int i = 0; i < p; ++i) {
        const Ext mass = std::max(std::fabs(neu[i]), std::sqrt(kovarianz[i][i]));
        if (!(std::fabs(neu[i] - alt[i]) <= 1e-12L * mass)) return false;
    }
    return true;
}

UnsicherheitsFit gewichteterFit(Modell modell, const FitDaten& d, const FitOptionen& o) {
    fitDatenPruefen(modell, d);
    const ModellEintrag& m = modellEintrag(modell);
    const std::size_t n = d.x.size();
    const bool mitDy = !d.dy.empty(), mitDx = !d.dx.empty();

    // The kernel's inputs: the series themselves, or their logarithms
    // rounded to double as the plain fit's kernel inputs are.
    std::vector<double> lnX, lnY;
    const auto logarithmen = [](std::span<const double> werte, std::vector<double>& ziel) {
        ziel.reserve(werte.size());
        for (double w : werte) ziel.push_back(alsDouble(std::log(Ext(w))));
        return std::span<const double>(ziel);
    };
    const std::span<const double> u = m.lnX ? logarithmen(d.x, lnX) : d.x;
    const std::span<const double> v = m.lnY ? logarithmen(d.y, lnY) : d.y;
    const auto uWert = [&](std::size_t i) { return Ext(u[i]); };
    const auto vWert = [&](std::size_t i) { return Ext(v[i]); };
    // The uncertainties on the kernel's scale.
    const auto dv = [&](std::size_t i) {
        if (!mitDy) return Ext(0);
        return m.lnY ? Ext(d.dy[i]) / d.y[i] : Ext(d.dy[i]);
    };
    const auto du = [&](std::size_t i) { return m.lnX ? Ext(d.dx[i]) / d.x[i] : Ext(d.dx[i]); };

    GewichteterKern kern = kernRechnen(m.kern, n, uWert, vWert, [&](std::size_t i) {
        const Ext s = dv(i);
        return mitDy ? 1 / (s * s) : Ext(1);
    });
    int runden = 1;
    // The effective variance: σ² = Δv² + (f′(u)·Δu)² with the slopes of the
    // last round, until the coefficients no longer change.
    while (mitDx) {
        if (runden >= o.hoechstRunden) {
            throw keineRuhe(runden);
        }
        const std::array<Ext, 3> alt = kern.koeffizienten;
        const auto gewicht = [&](std::size_t i) {
            const Ext beitrag = steigung(m.kern, alt, u[i]) * du(i);
            const Ext varianz = dv(i) * dv(i) + beitrag * beitrag;
            const Ext w = 1 / varianz;
            if (!(varianz > 0) || !std::isfinite(w)) {
                throw ohneUnsicherheit(i);
            }
            return w;
        };
        kern = kernRechnen(m.kern, n, uWert, vWert, gewicht);
        ++runden;
        if (eingeschwungen(alt, kern.koeffizienten, kern.kovarianz, m.p())) break;
    }

    UnsicherheitsFit f;
    f.fit.RegTyp = modellTag(modell);
    std::array<double*, 3> ziel = {&f.fit.KoeffA, &f.fit.KoeffB, &f.fit.KoeffC};
    for (int i = 0; i < m.p(); ++i) *ziel[i] = alsDouble(kern.koeffizienten[i]);
    verfahrenSetzen(f, FitMethode::Logarithmen, n, m.p(), mitDy, mitDx, runden);
    f.chiQuadrat = kern.chiQuadrat;
    f.kovarianz = kern.kovarianz;
    f.r = kern.r;
    f.rahmen = kern.rahmen;
    f.cholesky = kern.cholesky;
    f.streuung = kern.streuung;
    return f;
}
