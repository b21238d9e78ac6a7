// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The workflow of the main window as one table: for each change of state,
// which controls are shown, hidden, enabled or disabled, which hint shows
// and which result fields are emptied. A field left empty is not touched.

#include "kern/basis/zustand.h"

#include <optional>

enum class Uebergang {
    Eingabe,   // entry state: the plot and fit commands are withdrawn
    Getippt,   // the user entered the table: entry state with the typing hint
    Bereit,    // a take-over succeeded: plot and fit are offered
    Ergebnis,  // a fit succeeded: the curve is offered
    Geplottet, // a plot or curve was drawn: the picture can be exported or cleared
};

struct Steuerzustand {
    std::optional<bool> regressionMenue, bildMenue;
    std::optional<bool> werteSichtbar;
    std::optional<bool> kurveSichtbar, kurveAktiv;
    std::optional<bool> detailsAktiv; // the details of the last fit
    std::optional<bool> bildLoeschenSichtbar, bildLoeschenAktiv;
    std::optional<Hinweis> hinweis;
    bool berichtLeeren = false;
    bool gleichungLeeren = false;
};

Steuerzustand steuerzustand(Uebergang u);
