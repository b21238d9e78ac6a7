// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/basis/ablauf.h"

Steuerzustand steuerzustand(Uebergang u) {
    Steuerzustand s;
    switch (u) {
    case Uebergang::Eingabe:
    case Uebergang::Getippt:
        s.regressionMenue = false;
        s.werteSichtbar = false;
        s.bildMenue = false;
        s.kurveSichtbar = false;
        s.detailsAktiv = false;
        s.bildLoeschenSichtbar = false;
        s.berichtLeeren = true;
        s.hinweis = u == Uebergang::Eingabe ? HinweisStart : HinweisEingabe;
        break;
    case Uebergang::Bereit:
        s.regressionMenue = true;
        s.werteSichtbar = true;
        s.kurveSichtbar = true;
        s.kurveAktiv = false;
        s.detailsAktiv = false;
        s.bildLoeschenSichtbar = true;
        s.bildLoeschenAktiv = false;
        s.hinweis = HinweisBereit;
        s.berichtLeeren = true;
        s.gleichungLeeren = true;
        break;
    case Uebergang::Ergebnis:
        s.kurveAktiv = true;
        s.detailsAktiv = true;
        s.hinweis = HinweisErgebnis;
        break;
    case Uebergang::Geplottet:
        s.bildLoeschenAktiv = true;
        s.bildMenue = true;
        break;
    }
    return s;
}
