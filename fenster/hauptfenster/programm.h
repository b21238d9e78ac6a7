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
        : sitzung(zustand, rueckfragen), Form1(sitzung, rueckfragen),
          Form2(zustand.Diagramm, rueckfragen, &Form1), Form3(zustand.Tabelle, &Form1) {
        Form1.setzeDialoge(&Form2, &Form3);
    }
    Sitzung sitzung;
    TForm1 Form1;
    TForm2 Form2;
    TForm3 Form3;
};
