// SPDX-License-Identifier: GPL-3.0-or-later
#include "sitzung/sitzung.h"

#include "kern/basis/fehler.h"
#include "kern/regression/fitdetailsunsicherheit.h"
#include "kern/regression/fitverfahren.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// A Δ series as the fit takes it: empty when no pair has one; a pair without
// one among pairs with one is refused, since its weight would be a guess.
std::vector<double> unsicherheiten(const std::vector<double>& reihe, const char* name) {
    std::size_t ohne = 0;
    for (double d : reihe) ohne += std::isnan(d) ? 1 : 0;
    if (ohne == reihe.size()) return {};
    for (std::size_t i = 0; i < reihe.size(); ++i) {
        if (std::isnan(reihe[i])) {
            throw Datenfehler("Paar " + std::to_string(i + 1) + " hat kein " + name +
                              ", andere Paare haben eins. Geben Sie " + name +
                              " für alle Paare an oder für keines.");
        }
    }
    return reihe;
}

bool gleich(const FitErgebnis& a, const FitErgebnis& b) {
    return a.RegTyp == b.RegTyp && a.KoeffA == b.KoeffA && a.KoeffB == b.KoeffB &&
           a.KoeffC == b.KoeffC;
}

// The plain report with the method's line under the model's name, and
// without r where the fit gives none.
std::string bericht(const ModellEintrag& e, std::string text, const UnsicherheitsFit& f) {
    const std::string NL = "\r\n";
    if (e.kern == Kern::Linear && !f.r) {
        const std::size_t r = text.rfind(NL + std::string(static_cast<size_t>(e.linie), '-'));
        if (r != std::string::npos) text.erase(r);
    }
    const std::string zeile = verfahrensZeile(f);
    if (!zeile.empty()) text.insert(std::string(e.titel).size(), NL + zeile);
    return text;
}

} // namespace

ModellTexte Sitzung::rechnen(int tag) {
    const std::optional<Modell> modell = modellAusTag(tag);
    if (!modell) throw Datenfehler("Es gibt kein Regressionsmodell " + std::to_string(tag));
    const ModellEintrag& e = modellEintrag(*modell);
    const std::vector<double> dy = unsicherheiten(z.MessWerte.DY, "Δy");
    const std::vector<double> dx = unsicherheiten(z.MessWerte.DX, "Δx");
    // A model fitted on y itself is least squares in y already unless Δx are given.
    const bool direkt =
        fitMethode == FitMethode::Direkt && (!e.y->identisch || (!e.x->identisch && !dx.empty()));
    if (dy.empty() && dx.empty() && !direkt) {
        // The plain fit, with the exact path for data on a binary grid.
        const double r = modellRechnen(*modell, z.MessWerte, z.Fit);
        const ModellTexte texte = modellTexte(*modell, z.Fit, r);
        z.Fit.RegTyp = tag;
        m_unsicherheitsFit.reset();
        fitTexte = texte;
        ++m_fitStand;
        return texte;
    }
    FitOptionen optionen;
    optionen.methode = direkt ? FitMethode::Direkt : FitMethode::Logarithmen;
    const UnsicherheitsFit f = anpassen(*modell, {z.MessWerte.X, z.MessWerte.Y, dy, dx}, optionen);
    ModellTexte texte = modellTexte(*modell, f.fit, f.r.value_or(0));
    texte.bericht = bericht(e, std::move(texte.bericht), f);
    z.Fit = f.fit;
    z.Fit.RegTyp = tag;
    m_unsicherheitsFit = f;
    m_unsicherheitsFit->fit.RegTyp = tag;
    fitTexte = texte;
    ++m_fitStand;
    return texte;
}

const UnsicherheitsFit* Sitzung::gezeigterUnsicherheitsFit() const {
    if (fitTexte && m_unsicherheitsFit && gleich(m_unsicherheitsFit->fit, z.Fit))
        return &*m_unsicherheitsFit;
    return nullptr;
}

FitDetails Sitzung::Details() const {
    if (const UnsicherheitsFit* f = gezeigterUnsicherheitsFit())
        return unsicherheitsDetails(*f, z.MessWerte.X, z.MessWerte.Y, unsicherheitenSkalieren);
    return fitDetails(z.Fit, z.MessWerte.X, z.MessWerte.Y);
}
