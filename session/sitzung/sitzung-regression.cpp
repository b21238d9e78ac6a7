#include "sitzung/sitzung.h"

#include "base/fehler.h"

#include <string>

ModellTexte Sitzung::rechnen(int tag) {
    const std::optional<Modell> modell = modellAusTag(tag);
    if (!modell) throw Datenfehler("Es gibt kein Regressionsmodell " + std::to_string(tag));
    const double r = modellRechnen(*modell, z.MessWerte, z.Fit);
    const ModellTexte texte = modellTexte(*modell, z.Fit, r);
    z.Fit.RegTyp = tag;
    fitTexte = texte;
    return texte;
}

FitDetails Sitzung::Details() const {
    return fitDetails(z.Fit, z.MessWerte.X, z.MessWerte.Y);
}
