// SPDX-License-Identifier: GPL-3.0-or-later
// The project file on any bytes: the reader refuses with a Datenfehler or
// gives a project within the settings' limits that writes back to a file the
// reader takes in full and that writes back to the same bytes, every number
// bit for bit; the fields it left out make a message of bounded size.

#include "fuzzhilfe.h"
#include "kern/basis/fehler.h"
#include "kern/dateien/diagrammeinstellungen.h"
#include "kern/dateien/projektdatei.h"

#include <cstdint>
#include <cstring>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, size_t groesse) {
    const std::string_view bytes(reinterpret_cast<const char*>(daten), groesse);
    ProjektGelesen g;
    try {
        g = projektLesen(bytes);
    } catch (const Datenfehler&) {
        return 0;
    }
    DiagrammEinstellungen d = g.projekt.diagramm;
    for (const DiagrammFeld& feld : diagrammFelder()) {
        if (const auto* ganz = std::get_if<FeldZugriff<int>>(&feld.ort))
            PRUEFE(imBereich(feld, (*ganz)(d)));
        if (const auto* zahl = std::get_if<FeldZugriff<double>>(&feld.ort))
            PRUEFE(imBereich(feld, (*zahl)(d)));
    }
    PRUEFE(!d.XBereich.fest || !bereichFehler(d.XBereich));
    PRUEFE(!d.YBereich.fest || !bereichFehler(d.YBereich));
    PRUEFE(feldListe(g.ausgelassen).size() < 4096);
    const std::string text = projektText(g.projekt);
    const ProjektGelesen wieder = projektLesen(text);
    PRUEFE(wieder.version == projektVersion);
    PRUEFE(wieder.ausgelassen.empty());
    PRUEFE(projektText(wieder.projekt) == text);
    const Projekt& a = g.projekt;
    const Projekt& b = wieder.projekt;
    PRUEFE(a.X.size() == b.X.size() && a.Y.size() == b.Y.size());
    PRUEFE(a.X.empty() || std::memcmp(a.X.data(), b.X.data(), 8 * a.X.size()) == 0);
    PRUEFE(a.Y.empty() || std::memcmp(a.Y.data(), b.Y.data(), 8 * a.Y.size()) == 0);
    PRUEFE(a.tabelle == b.tabelle);
    return 0;
}
