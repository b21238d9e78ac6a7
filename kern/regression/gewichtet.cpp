// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/gewichtet.h"

#include "kern/basis/fehler.h"
#include "kern/basis/fortschritt.h"
#include "kern/regression/kleinstequadrate.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

// The slope dv/du of the kernel's curve at u, from its solution in the
// frame, where a parabola's slope does not cancel far from 0.
Ext steigung(const GewichteterKern& k, Ext u) {
    const AusgleichsRahmen& r = k.rahmen;
    if (r.kern != Kern::Polynom) return k.theta[0];
    return (2 * k.theta[0] * r.t(u) + k.theta[1]) * r.skala;
}

// The curve of `alt` written in the frame of `neu`: the coefficients θ'
// with alt's v(u) = neu.v.lage() + θ'·φ(neu.t(u)). The frames of two rounds
// lie close together, so nothing cancels, and the rounds compare as one
// curve where the stored coefficients of data far from 0 would hide a
// change in their cancellation.
Vektor inRahmen(const GewichteterKern& alt, const AusgleichsRahmen& neu) {
    const AusgleichsRahmen& a = alt.rahmen;
    const Vektor& t = alt.theta;
    const auto abstand = [](const Zentrum& x, const Zentrum& y) {
        return (x.erster - y.erster) + (x.mittel - y.mittel);
    };
    const Ext d = abstand(neu.u, a.u), hoehe = abstand(a.v, neu.v);
    switch (a.kern) {
    case Kern::Ursprung:
        return t;
    case Kern::Linear:
        return {t[0], t[1] + t[0] * d + hoehe, 0};
    case Kern::Polynom: {
        // u - c_alt = t_neu / s_neu + d, and t_alt = s_alt (u - c_alt).
        const Ext q = a.skala / neu.skala, ad = a.skala * d;
        return {t[0] * q * q, 2 * t[0] * ad * q + t[1] * q,
                t[0] * ad * ad + t[1] * ad + t[2] + hoehe};
    }
    }
    return t;
}

// The kernel on the n pairs u(i), v(i) with weights w(i), read in three
// passes, so that nothing per pair is held. The u and v may be logarithms
// relative to an anchor: the stored coefficients are those of u + lnAnkerU
// and v + lnAnkerV.
template <class U, class V, class W>
GewichteterKern kernRechnen(Kern k, std::size_t n, const U& u, const V& v, const W& w,
                            Ext lnAnkerU = 0, Ext lnAnkerV = 0) {
    const int p = koeffizientenZahl(k);
    bestimmtheitPruefen(k, koeffizientenBestimmt(k, n, u));

    const auto [cu, cv] = gewichteteZentren(n, u, v, w);
    const AusgleichsRahmen r = ausgleichsRahmen(k, cu, cv, n, u);
    const Normalgleichungen ng = normalgleichungen(r, n, u, v, w);
    Matrix l;
    if (!cholesky(ng.g, p, l)) zuDicht();
    const Matrix ginv = inverse(l, p);
    const Vektor theta = rueckwaerts(l, vorwaerts(l, ng.rechts, p), p);

    // Stored coefficients as M θ + c, of the frame shifted back by the anchors.
    AusgleichsRahmen gespeichert = r;
    gespeichert.u.erster += lnAnkerU;
    gespeichert.v.erster += lnAnkerV;
    const Matrix m = koeffizientenAbbildung(gespeichert);
    Vektor c{};
    if (k != Kern::Ursprung) c[k == Kern::Linear ? 1 : 2] = gespeichert.v.lage();

    GewichteterKern e;
    e.rahmen = r;
    e.cholesky = l;
    e.theta = theta;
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
        blockMelden(i + 1, n);
    }
    fortschritt(1);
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

bool Ruhe::erreicht(const std::array<long double, 3>& alt, const std::array<long double, 3>& neu,
                    long double chiAlt, long double chiNeu, const Kovarianz& kovarianz, int p) {
    Ext aenderung = std::fabs(chiNeu - chiAlt) /
                    std::max(std::fabs(chiNeu), Ext(std::numeric_limits<double>::min()));
    for (int i = 0; i < p; ++i) {
        const Ext mass = std::max(std::fabs(neu[i]), std::sqrt(kovarianz[i][i]));
        aenderung = std::max(aenderung, std::fabs(neu[i] - alt[i]) / mass);
    }
    if (!std::isfinite(aenderung)) return false;
    const Ext letzte = m_letzte;
    m_letzte = aenderung;
    // A change at the rounding of extended precision is no change.
    if (aenderung <= 1e-17L) return true;
    if (!(letzte > 0)) return false;
    const Ext q = aenderung / letzte;
    return q < 1 && aenderung * q / (1 - q) <= 1e-14L;
}

UnsicherheitsFit gewichteterFit(Modell modell, const FitDaten& d, const FitOptionen& o) {
    fitDatenPruefen(modell, d);
    const ModellEintrag& m = modellEintrag(modell);
    const std::size_t n = d.x.size();
    const bool mitDy = !d.dy.empty(), mitDx = !d.dx.empty();

    // The kernel's inputs: the series themselves, or their transforms
    // relative to the first value: rounded to double, or even in extended
    // precision, ln x of x far from 1 would lose the digits that tell the x
    // apart.
    const Achsentransformation &tx = *m.x, &ty = *m.y;
    const double ankerX = tx.anker(n ? d.x[0] : 1), ankerY = ty.anker(n ? d.y[0] : 1);
    std::vector<Ext> uReihe, vReihe;
    const auto transformieren = [](std::span<const double> werte, const Achsentransformation& t,
                                   double anker, std::vector<Ext>& ziel) {
        if (t.identisch) return;
        ziel.reserve(werte.size());
        for (double w : werte) ziel.push_back(t.relativ(w, anker));
    };
    transformieren(d.x, tx, ankerX, uReihe);
    transformieren(d.y, ty, ankerY, vReihe);
    const Ext hinAnkerX = tx.hin(ankerX), hinAnkerY = ty.hin(ankerY);
    const auto uWert = [&](std::size_t i) { return tx.identisch ? Ext(d.x[i]) : uReihe[i]; };
    const auto vWert = [&](std::size_t i) { return ty.identisch ? Ext(d.y[i]) : vReihe[i]; };
    // The uncertainties on the kernel's scale.
    const auto dv = [&](std::size_t i) {
        if (!mitDy) return Ext(0);
        return ty.unsicherheit(d.dy[i], d.y[i]);
    };
    const auto du = [&](std::size_t i) { return tx.unsicherheit(d.dx[i], d.x[i]); };

    GewichteterKern kern = [&] {
        const Fortschrittsabschnitt abschnitt(0, iterationsAnteil(1));
        return kernRechnen(
            m.kern, n, uWert, vWert,
            [&](std::size_t i) {
                const Ext s = dv(i);
                return mitDy ? 1 / (s * s) : Ext(1);
            },
            hinAnkerX, hinAnkerY);
    }();
    int runden = 1;
    Ruhe ruhe;
    // The effective variance: σ² = Δv² + (f′(u)·Δu)² with the slopes of the
    // last round, until coefficients and χ² no longer change.
    while (mitDx) {
        if (runden >= o.hoechstRunden) {
            throw keineRuhe(runden);
        }
        const GewichteterKern alt = kern;
        const auto gewicht = [&](std::size_t i) {
            const Ext beitrag = steigung(alt, uWert(i)) * du(i);
            const Ext varianz = dv(i) * dv(i) + beitrag * beitrag;
            const Ext w = 1 / varianz;
            if (!(varianz > 0) || !std::isfinite(w)) {
                throw ohneUnsicherheit(i);
            }
            return w;
        };
        {
            const Fortschrittsabschnitt abschnitt(iterationsAnteil(runden),
                                                  iterationsAnteil(runden + 1));
            kern = kernRechnen(m.kern, n, uWert, vWert, gewicht, hinAnkerX, hinAnkerY);
        }
        ++runden;
        if (ruhe.erreicht(inRahmen(alt, kern.rahmen), kern.theta, alt.chiQuadrat, kern.chiQuadrat,
                          inverse(kern.cholesky, m.p()), m.p()))
            break;
    }

    UnsicherheitsFit f;
    f.fit.RegTyp = modellTag(modell);
    std::array<double*, 3> ziel = {&f.fit.KoeffA, &f.fit.KoeffB, &f.fit.KoeffC};
    for (int i = 0; i < m.p(); ++i) *ziel[i] = koeffizientSpeichern(m, i, kern.koeffizienten[i]);
    verfahrenSetzen(f, FitMethode::Logarithmen, n, m.p(), mitDy, mitDx, runden);
    f.chiQuadrat = kern.chiQuadrat;
    f.kovarianz = kern.kovarianz;
    f.r = kern.r;
    f.rahmen = kern.rahmen;
    f.cholesky = kern.cholesky;
    f.theta = kern.theta;
    f.ankerX = ankerX;
    f.ankerY = ankerY;
    f.streuung = kern.streuung;
    return f;
}
