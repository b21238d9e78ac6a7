// The take-over of the main window: "Werte übernehmen".

#include "app/hauptfenster.h"
#include "table/uebernahme.h"
#include "table/wertetabelle.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

void TForm1::WerteAusStringGrid() {
    const UebernahmeErgebnis e = WerteAusTabelle(GridDaten->modell()->texte(), z.MessWerte);
    // After a failed take-over the menu entries keep their earlier enabled state.
    if (!e.erfolgreich) return;
    // Entries whose tag belongs to no model are left as they are.
    for (QAction* punkt : Regression1->actions())
        if (const ModellEintrag* m = modellZuTag(punkt->data().toInt()))
            punkt->setEnabled(modellErlaubt(*m, e.freigabe));
}

void TForm1::ButtonOKClick() {
    WerteAusStringGrid();
    // An empty X stands for both failures: unequal counts clear it, and a table without valid
    // pairs leaves nothing in it.
    if (!z.MessWerte.X.empty()) {
        anwenden(Uebergang::Bereit);
        return;
    }
    rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Datenfehler",
                        "Sie haben entweder keine Werte \r\neingegeben oder die Anzahl der\r\n"
                        "x- und y-Werte ist unterschiedlich");
    DisableReg();
}
