#pragma once
// The program's windows over one working state, created in the order of the
// program start: main window, diagram settings, table format.

#include "app/hauptfenster.h"
#include "table/tabellenformatdialog.h"

struct Programm {
    explicit Programm(Arbeitszustand& zustand, Rueckfragen& rueckfragen)
        : Form1(zustand, rueckfragen), Form3(zustand.Tabelle, &Form1) {
        Form1.setzeDialoge(nullptr, &Form3);
    }
    TForm1 Form1;
    TForm3 Form3;
};
