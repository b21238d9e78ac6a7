#include "sitzung/sitzung.h"

ModellTexte Sitzung::rechnen(int tag) {
    const double r = modellRechnen(tag, z.MessWerte, z.Fit);
    const ModellTexte texte = modellTexte(tag, z.Fit, r);
    z.Fit.RegTyp = tag;
    fitTexte = texte;
    return texte;
}

FitDetails Sitzung::Details() const {
    return fitDetails(z.Fit, z.MessWerte.X, z.MessWerte.Y);
}
