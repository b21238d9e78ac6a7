// SPDX-License-Identifier: GPL-3.0-or-later
#include "sitzung/sitzung.h"

#include "kern/basis/fehler.h"

std::optional<Uebergang> Sitzung::ablesegenauigkeit(const Ablesegenauigkeit& wahl) {
    std::vector<AbleseWert> werte;
    try {
        werte = ablesewerte(tabelle, wahl);
    } catch (const Datenfehler& f) {
        rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Ablesegenauigkeit",
                            "Die Tabelle bleibt unverändert. " + QString::fromUtf8(f.what()));
        return {};
    }
    const int kommastellen =
        wahl.spalte == spalteDY ? z.Tabelle.KommastellenY : z.Tabelle.KommastellenX;
    // A Δ the command writes shows like a loaded one, with its column's decimals.
    for (const AbleseWert& w : werte) tabelle.setzeZahl(wahl.spalte, w.zeile, w.wert, kommastellen);
    m_ungesichert = true;
    tabelleGeaendert();
    return Uebergang::Getippt;
}
