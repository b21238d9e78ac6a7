// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's windows over one working state, created in the order of the
// program start: main window, diagram settings, table format.

#include "fenster/diagramm/diagrammdialog.h"
#include "fenster/hauptfenster/hauptfenster.h"
#include "fenster/tabelle/tabellenformatdialog.h"

// Process-wide settings of the program start that the windows rely on.
void programmStartEinrichten();

struct Programm {
    explicit Programm(Arbeitszustand& zustand, FensterRueckfragen& rueckfragen)
        : sitzung(zustand, rueckfragen), hauptfenster(sitzung, rueckfragen),
          diagrammdialog(zustand.Diagramm, rueckfragen, &hauptfenster),
          formatdialog(zustand.Tabelle, &hauptfenster) {
        hauptfenster.setzeDialoge(&diagrammdialog, &formatdialog);
    }
    Sitzung sitzung;
    Hauptfenster hauptfenster;
    Diagrammdialog diagrammdialog;
    Formatdialog formatdialog;
};
