#include "regression/fitdetailsunsicherheit.h"

#include "regression/chiquadrat.h"
#include "regression/fitverfahren.h"
#include "regression/kleinstequadrate.h"

#include <cmath>

namespace {

using Ext = long double;

const char* const ohneF = "keine Freiheitsgrade (n = p)";
const char* const inY = "R² in y";

Kennzahl anteil(std::string bezeichnung, Ext rest, Ext streuung, const char* grund) {
    if (streuung > 0) return {std::move(bezeichnung), double(1 - rest / streuung), ""};
    return {std::move(bezeichnung), std::nullopt, std::string("nicht definiert: ") + grund};
}

// The kernel's value at u from the stored coefficients.
Ext kernWert(Kern k, const FitErgebnis& fit, Ext u) {
    switch (k) {
    case Kern::Linear:
        return fit.KoeffA * u + fit.KoeffB;
    case Kern::Ursprung:
        return fit.KoeffA * u;
    case Kern::Polynom:
        return (fit.KoeffA * u + fit.KoeffB) * u + fit.KoeffC;
    }
    return 0;
}

// The residuals, R² and residual standard deviation of the fit made, in
// place of those of the plain fit that fitDetails solves again: the
// residuals of the stored coefficients; first the weighted
// R² = 1 - χ² / Σ w (v - v̄_w)² on the scale fitted (for a straight line
// the square of the report's weighted r), or for a direct fit without Δ
// the R² in y; then the R² of the curve in y.
void desGemachtenFits(FitDetails& d, const UnsicherheitsFit& f, const std::vector<double>& x,
                      const std::vector<double>& y) {
    const ModellEintrag& m = modellEintrag(*modellAusTag(f.fit.RegTyp));
    const bool direkt = f.methode == FitMethode::Direkt;
    const Ext A = f.fit.KoeffA, B = f.fit.KoeffB;
    const KurvenKoeffizienten k{A, B, f.fit.KoeffC, std::exp(A), std::exp(B)};
    const auto ln = [](double w) { return Ext(alsDouble(std::log(Ext(w)))); };
    const Zentrum yMitte = zentrum(y);
    Ext rss = 0, rssY = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const Ext angepasst = m.kurve(k, x[i]);
        const Ext residuum = Ext(y[i]) - angepasst;
        d.paare[i] = {x[i], y[i], double(angepasst), double(residuum)};
        rssY += residuum * residuum;
        const Ext abweichung = yMitte.zentriert(y[i]);
        syy += abweichung * abweichung;
        // On the kernel's scale, as the log fit saw its inputs.
        const Ext e = direkt || !m.lnY
                          ? residuum
                          : ln(y[i]) - kernWert(m.kern, f.fit, m.lnX ? ln(x[i]) : x[i]);
        rss += e * e;
    }

    d.bestimmtheit.clear();
    const std::string eigenes = direkt ? inY : m.bestimmtheit;
    if (f.gewichtet) {
        d.bestimmtheit.push_back(
            anteil(eigenes + ", gewichtet", f.chiQuadrat, f.streuung, "alle y gleich"));
    }
    d.bestimmtheit.push_back(anteil(inY, rssY, syy, "alle y gleich"));

    Kennzahl& s = d.reststandardabweichung;
    s.bezeichnung = std::string("Reststandardabweichung") + (direkt  ? " (in y)"
                                                             : m.lnY ? " in ln(y)"
                                                                     : "");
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
            {"P(χ² ≥ beobachtet)", k.wahrscheinlichkeit, k.wahrscheinlichkeit ? "" : ohneF},
        };
    }
    if (f.gewichtet || f.methode == FitMethode::Direkt) desGemachtenFits(d, f, x, y);
    return d;
}
