// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/konfidenzband.h"

#include "kern/regression/modelle.h"
#include "kern/regression/tquantil.h"

#include <algorithm>
#include <cmath>
#include <limits>

// As for the standard errors of the coefficients, the sums are formed in
// the frame of kleinstequadrate.h, the kernel input u shifted by its first
// value and centred on the mean of the shifted values. The variance of the
// mean response at u is then σ² φ(t)ᵀ G⁻¹ φ(t) with the frame's basis φ and
// G = Σ φφᵀ, computed as σ² |L⁻¹ φ(t)|² with the Cholesky factor L of G: a
// sum of squares, never negative.

namespace {

using Ext = long double;
using Vektor = Vektor3;

// The kernel input as the kernel saw it: the value or its transform,
// rounded to double; nothing outside the transform's domain.
std::optional<double> kernelWert(double w, const Achsentransformation& t) {
    if (t.identisch) return w;
    if (!t.erlaubt(w)) return std::nullopt;
    return static_cast<double>(t.hin(static_cast<Ext>(w)));
}

} // namespace

std::optional<Konfidenzband> konfidenzband(const FitErgebnis& fit, const std::vector<double>& x,
                                           const std::vector<double>& y) {
    const std::optional<Modell> modell = modellAusTag(fit.RegTyp);
    if (!modell || x.size() != y.size() || x.empty()) return std::nullopt;
    const ModellEintrag& m = modellEintrag(*modell);
    const std::size_t n = x.size();
    const int p = m.p();
    if (static_cast<long long>(n) - p < 1) return std::nullopt;

    std::vector<double> u(n), v(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::optional<double> ui = kernelWert(x[i], *m.x);
        const std::optional<double> vi = kernelWert(y[i], *m.y);
        if (!ui || !vi) return std::nullopt;
        u[i] = *ui;
        v[i] = *vi;
    }

    const auto uWert = [&](std::size_t i) { return u[i]; };
    const auto vWert = [&](std::size_t i) { return v[i]; };
    if (!koeffizientenBestimmt(m.kern, n, uWert)) return std::nullopt;

    Konfidenzband b;
    b.fit = fit;
    b.rahmen = ausgleichsRahmen(m.kern, zentrum(u), zentrum(v), n, uWert);
    const Normalgleichungen g =
        normalgleichungen(b.rahmen, n, uWert, vWert, [](std::size_t) { return 1.0L; });
    if (!cholesky(g.g, p, b.cholesky)) return std::nullopt;

    // The residuals of the least-squares solution in the frame.
    const Vektor theta = rueckwaerts(b.cholesky, vorwaerts(b.cholesky, g.rechts, p), p);
    Ext rss = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vektor phi = b.rahmen.basis(u[i]);
        Ext e = b.rahmen.w(v[i]);
        for (int j = 0; j < p; ++j) e -= theta[j] * phi[j];
        rss += e * e;
    }
    const long long freiheitsgrade = static_cast<long long>(n) - p;
    b.sigma = std::sqrt(rss / freiheitsgrade);
    b.t = tQuantil(0.975, static_cast<double>(freiheitsgrade));
    return b;
}

std::optional<Konfidenzband> konfidenzband(const UnsicherheitsFit& f, bool skalieren) {
    if (!modellAusTag(f.fit.RegTyp) || f.freiheitsgrade < 1) return std::nullopt;
    Konfidenzband b;
    b.fit = f.fit;
    b.rahmen = f.rahmen;
    b.cholesky = f.cholesky;
    b.theta = f.theta;
    b.ankerX = f.ankerX;
    b.ankerY = f.ankerY;
    b.direkt = f.methode == FitMethode::Direkt;
    // Δ taken as known standard uncertainties make the fitted curve normally
    // distributed with a known variance: the normal quantile. Scaled by χ²/f
    // the variance is estimated from the residuals with f degrees of freedom,
    // as in the plain fit: Student's t. The same choice as the coefficients'
    // intervals in the details.
    const bool skaliert = skalieren || !f.gewichtet;
    const double f0 = static_cast<double>(f.freiheitsgrade);
    b.sigma = skaliert ? std::sqrt(f.chiQuadrat / f.freiheitsgrade) : 1;
    b.t = tQuantil(0.975, skaliert ? f0 : std::numeric_limits<double>::infinity());
    if (!(b.cholesky[0][0] > 0) || !std::isfinite(b.sigma)) return std::nullopt;
    return b;
}

std::optional<std::pair<double, double>> bandBei(const Konfidenzband& b, double x) {
    const std::optional<Modell> modell = modellAusTag(b.fit.RegTyp);
    if (!modell) return std::nullopt;
    const ModellEintrag& m = modellEintrag(*modell);
    if (!m.x->erlaubt(x)) return std::nullopt;
    // The kernel input as the fit saw it.
    const Ext u = b.theta ? m.x->relativ(x, b.ankerX) : *kernelWert(x, *m.x);

    // The centre: the fitted curve from its solution in the frame, or as
    // it is drawn, from the stored coefficients.
    const Vektor phi = b.rahmen.basis(u);
    Ext kurve;
    if (b.theta) {
        Ext v = 0;
        for (int j = 0; j < m.p(); ++j) v += (*b.theta)[j] * phi[j];
        v += b.rahmen.v.lage();
        kurve = m.y->identisch ? v : m.y->zurueck(v + m.y->hin(b.ankerY));
    } else {
        const Ext A = b.fit.KoeffA, B = b.fit.KoeffB, C = b.fit.KoeffC;
        kurve = m.kurve({A, B, C, std::exp(A), std::exp(B)}, x);
    }
    Ext halb = b.t * b.sigma * laenge(b.cholesky, phi, m.p());
    if (b.direkt) halb = m.y->unsicherheitZurueck(halb, kurve);

    // Fitted on f(y) the band is formed there and taken back by f⁻¹.
    const Ext unten = b.direkt ? kurve - halb : m.y->verschoben(kurve, -halb);
    const Ext oben = b.direkt ? kurve + halb : m.y->verschoben(kurve, halb);
    const double u0 = static_cast<double>(std::min(unten, oben));
    const double o0 = static_cast<double>(std::max(unten, oben));
    if (!std::isfinite(u0) || !std::isfinite(o0)) return std::nullopt;
    return std::make_pair(u0, o0);
}
