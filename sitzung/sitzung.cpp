// SPDX-License-Identifier: GPL-3.0-or-later
#include "sitzung/sitzung.h"

#include "kern/basis/fehler.h"

void fehlerBerichtZeigen(Rueckfragen& rueckfragen, const std::exception& fehler) {
    rueckfragen.meldung(Rueckfragen::Symbol::Stopp, "Kurvalo",
                        QString::fromUtf8(berichtText(fehler.what())));
}

// Both are held by reference, so they must outlive the session.
Sitzung::Sitzung(Arbeitszustand& zustand, Rueckfragen& r) : z(zustand), rueckfragen(r) {}

void Sitzung::tabelleGeaendert() {
    m_projektGeaendert = true;
    // The callback is optional, and calling an empty std::function would throw
    // std::bad_function_call.
    if (tabelleNeu) tabelleNeu();
}

void Sitzung::start(const SchriftInfo& schrift) {
    z.Hinweise = hinweisTexte();
    z.Diagramm = DiagrammEinstellungen{};
    // Set after the reset above, which would otherwise overwrite the font.
    z.Diagramm.Schrift = schrift;
    z.Tabelle.KommastellenX = 3;
    z.Tabelle.KommastellenY = 3;
}
