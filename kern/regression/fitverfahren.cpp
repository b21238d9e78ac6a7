// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/fitverfahren.h"

#include <vector>

// Collects the phrases that apply to the fit, in the fixed order method, weights, effective
// variance, and joins them with commas; without a phrase even the prefix is dropped.
std::string verfahrensZeile(const UnsicherheitsFit& f) {
    const ModellEintrag& m = modellEintrag(*modellAusTag(f.fit.RegTyp));
    std::vector<std::string> teile;
    // Tested first, so a transformed model fitted directly is not also called logarithmic.
    if (f.methode == FitMethode::Direkt) {
        teile.push_back("direkt in y (nichtlinear)");
    } else if (m.transformiert()) {
        teile.push_back("auf Logarithmen");
    }
    if (f.mitDy) teile.push_back("gewichtet mit Δy");
    if (f.effektiveVarianz) teile.push_back("effektive Varianz mit Δx");
    if (teile.empty()) return "";
    std::string zeile = "Methode: ";
    for (std::size_t i = 0; i < teile.size(); ++i) zeile += (i ? ", " : "") + teile[i];
    return zeile;
}
