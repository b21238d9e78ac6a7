// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/dateien/einstellungen.h"
#include "sitzung/sitzung.h"

// Loads the fit method and the choice of scaling uncertainties from the settings file and stores
// them there; without a settings file, neither method does anything.
void Sitzung::fitWahlLesen() {
    if (!einstellungsDatei.empty())
        fitWahlAusIni(einstellungenLesen(einstellungsDatei), fitMethode, unsicherheitenSkalieren);
}

void Sitzung::fitWahlMerken() {
    if (einstellungsDatei.empty()) return;
    einstellungenAendern(einstellungsDatei, [this](std::string_view inhalt) {
        return iniMitFitWahl(inhalt, fitMethode, unsicherheitenSkalieren);
    });
}
