// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/fitdetailsunsicherheit.h"

#include "kern/regression/chiquadrat.h"
#include "kern/regression/fitverfahren.h"
#include "kern/regression/kleinstequadrate.h"

#include <cmath>
#include <quadmath.h>

namespace {

using Ext = long double;

const char* const ohneF = "keine Freiheitsgrade (n = p)";
const char* const inY = "R² in y";

Kennzahl anteil(std::string bezeichnung, Ext rest, Ext streuung, const char* grund) {
    if (streuung > 0) return {std::move(bezeichnung), double(1 - rest / streuung), ""};
    return {std::move(bezeichnung), std::nullopt, std::string("nicht definiert: ") + grund};
}

// The residuals, R² and residual standard deviation of the fit made, in
// place of those of the plain fit that fitDetails solves again: the
// residuals of its solution in its frame (on ln y the fitted y is
// exp(…) in 113 bits, so that y - exp(…) keeps its digits); first the weighted
// R² = 1 - χ² / Σ w (v - v̄_w)² on the scale fitted (for a straight line
// the square of the report's weighted r), or for a direct fit without Δ
// the R² in y; then the R² of the curve in y.
void desGemachtenFits(FitDetails& d, const UnsicherheitsFit& f, const std::vector<double>& x,
                      const std::vector<double>& y) {
    const ModellEintrag& m = modellEintrag(*modellAusTag(f.fit.RegTyp));
    const bool direkt = f.methode == FitMethode::Direkt;
    const AusgleichsRahmen& r = f.rahmen;
    const Zentrum yMitte = zentrum(y);
    Ext rss = 0, rssY = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const Ext u = kernEingabe(f, x[i]);
        const Vektor3 phi = r.basis(u);
        // The residual on the kernel's scale, in the frame.
        Ext e = r.w(kernZiel(f, y[i]));
        for (int j = 0; j < f.p; ++j) e -= f.theta[j] * phi[j];
        Ext residuum = e;
        d.paare[i] = {x[i], y[i], double(Ext(y[i]) - e), double(e)};
        if (!m.y->identisch) {
            __float128 v = m.y->hin113(f.ankerY) + static_cast<__float128>(r.v.lage());
            for (int j = 0; j < f.p; ++j) v += static_cast<__float128>(f.theta[j]) * phi[j];
            const __float128 kurve = m.y->zurueck113(v);
            const __float128 rest = static_cast<__float128>(y[i]) - kurve;
            residuum = static_cast<Ext>(rest);
            d.paare[i] = {x[i], y[i], double(kurve), double(rest)};
        }
        rssY += residuum * residuum;
        const Ext abweichung = yMitte.zentriert(y[i]);
        syy += abweichung * abweichung;
        // The standard deviation of the log fit is on ln y, as it fitted.
        const Ext rest = direkt ? residuum : e;
        rss += rest * rest;
    }

    d.bestimmtheit.clear();
    const std::string eigenes = direkt ? inY : m.bestimmtheit;
    if (f.gewichtet) {
        d.bestimmtheit.push_back(
            anteil(eigenes + ", gewichtet", f.chiQuadrat, f.streuung, "alle y gleich"));
    }
    d.bestimmtheit.push_back(anteil(inY, rssY, syy, "alle y gleich"));

    Kennzahl& s = d.reststandardabweichung;
    s.bezeichnung = std::string("Reststandardabweichung") +
                    (direkt           ? " (in y)"
                     : m.y->identisch ? ""
                                      : std::string(" in ") + m.y->name + "(y)");
    s.wert.reset();
    s.grund = ohneF;
    if (f.freiheitsgrade > 0) {
        s.wert = double(std::sqrt(rss / f.freiheitsgrade));
        s.grund.clear();
    }
}

} // namespace

FitDetails unsicherheitsDetails(const UnsicherheitsFit& f, const std::vector<double>& x,
                                const std::vector<double>& y, bool skalieren) {
    FitDetails d = fitDetails(f.fit, x, y);
    d.verfahren = verfahrensZeile(f);
    const KoeffizientenUnsicherheiten u = koeffizientenUnsicherheiten(f, skalieren);
    d.unsicherheitBezug = u.bezug;
    d.normalQuantil = !u.skaliert;
    d.tQuantil = u.quantil;
    d.ohneFehlerGrund = u.ohneGrund;
    d.koeffizienten = u.koeffizienten;
    d.hinweise = u.hinweise;
    const ChiQuadratKennzahlen k = chiQuadratKennzahlen(f);
    if (f.gewichtet) {
        d.chiQuadrat = {
            {"χ²", k.chiQuadrat, ""},
            {"χ²/f", k.proFreiheitsgrad, k.proFreiheitsgrad ? "" : ohneF},
            {"P(χ² ≥ beobachtet)", k.wahrscheinlichkeit, k.wahrscheinlichkeit ? "" : ohneF,
             k.wahrscheinlichkeitWinzig},
        };
    }
    if (f.gewichtet || f.methode == FitMethode::Direkt) desGemachtenFits(d, f, x, y);
    return d;
}
